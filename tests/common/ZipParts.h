#pragma once

#include <QByteArray>
#include <QFile>
#include <QString>

#include <zip.h>

#include <stdexcept>
#include <utility>
#include <vector>

// Zip packages written and rewritten part by part, to make damaged or altered workbooks.
namespace ZipParts {

using TParts = std::vector<std::pair<QString, QByteArray>>;

inline TParts Read(const QString& AFileName)
{
    int code = 0;
    zip_t* archive = zip_open(QFile::encodeName(AFileName).constData(), ZIP_RDONLY, &code);
    if (!archive)
        throw std::runtime_error("cannot open zip " + AFileName.toStdString());
    TParts parts;
    for (zip_int64_t i = 0; i < zip_get_num_entries(archive, 0); ++i) {
        zip_stat_t stat;
        zip_stat_index(archive, zip_uint64_t(i), 0, &stat);
        QByteArray data(qsizetype(stat.size), '\0');
        zip_file_t* file = zip_fopen_index(archive, zip_uint64_t(i), 0);
        zip_fread(file, data.data(), stat.size);
        zip_fclose(file);
        parts.emplace_back(QString::fromUtf8(stat.name), data);
    }
    zip_discard(archive);
    return parts;
}

inline void Write(const QString& AFileName, const TParts& AParts)
{
    QFile::remove(AFileName);
    int code = 0;
    zip_t* archive = zip_open(QFile::encodeName(AFileName).constData(), ZIP_CREATE | ZIP_TRUNCATE, &code);
    if (!archive)
        throw std::runtime_error("cannot create zip " + AFileName.toStdString());
    for (const auto& [name, data] : AParts) {
        zip_source_t* source = zip_source_buffer(archive, data.constData(), zip_uint64_t(data.size()), 0);
        zip_file_add(archive, name.toUtf8().constData(), source, ZIP_FL_OVERWRITE);
    }
    // The buffers must live until the archive is written.
    if (zip_close(archive) != 0)
        throw std::runtime_error("cannot write zip " + AFileName.toStdString());
}

// Replaces the first occurrence of AFrom in the part by ATo and writes the package anew.
inline void ReplaceInPart(const QString& AFileName, const QString& APart, const QByteArray& AFrom,
                          const QByteArray& ATo)
{
    TParts parts = Read(AFileName);
    for (auto& [name, data] : parts) {
        if (name == APart) {
            const qsizetype at = data.indexOf(AFrom);
            if (at < 0)
                throw std::runtime_error("text not found in " + APart.toStdString());
            data.replace(at, AFrom.size(), ATo);
        }
    }
    Write(AFileName, parts);
}

}  // namespace ZipParts
