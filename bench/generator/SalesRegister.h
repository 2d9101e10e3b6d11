#pragma once

#include <QDate>
#include <QString>
#include <QStringList>

#include <vector>

// The example sales register: one record per sale over three years ending at a given date,
// in date order, the same for the same seed and end date.
struct TSale {
    QDate Date;
    double Amount = 0;
    int Region = 0;
    int Manager = 0;
    int Product = 0;
    int Channel = 0;
    int Payment = 0;
    int City = 0;
    int Quantity = 0;
    int Comment = -1;  // -1: none
};

// The words of one language: column names and the values the indexes of TSale stand for.
struct TSalesVocabulary {
    QStringList Columns;
    QStringList Regions;
    QStringList Managers;
    QStringList Products;
    QStringList Categories;
    QStringList Channels;
    QStringList Payments;
    QStringList Cities;
    QStringList Comments;

    static const TSalesVocabulary& English();
    static const TSalesVocabulary& Russian();
};

std::vector<TSale> MakeSalesRegister(QDate AEndDate, int ARows);
// Comments of the sales' own for nine sales in ten ("Order 0000001, ref. 12345"), empty for
// the others, which keep their comment: a register of about as many distinct texts as rows.
std::vector<QString> MakeDistinctComments(int ARows);
// The category of a product.
int CategoryOf(int AProduct);
// The region a city lies in.
int RegionOfCity(int ACity);
