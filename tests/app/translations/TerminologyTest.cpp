// One term per concept in each language: a word that several English texts share is
// rendered by the same word in every translation of those texts, and the renderings a reader
// met beside it (a synonym, another spelling, another way of addressing the user) appear in
// no text of the language. The language files' sources are read as they are.
#include "ShownTranslations.h"

#include <QRegularExpression>

#include <gtest/gtest.h>

#include <vector>

namespace {

// One check of a language's glossary. Both patterns are matched anywhere in a text, not as whole
// words, so a stem such as "период" also accepts "периода" or "периодов". A \b in the pattern is
// what pins one down. Variants are checked against every translation of the language, not only
// those whose English holds the term, so Russian "отчет" without ё is rejected in any text at all.
struct TTerm {
    // Words of the English texts: a pattern of whole words, in any letter case.
    const char* English;
    // The language's one rendering: every translation of a text that holds the English
    // words matches it (a pattern, any letter case; a stem where the word inflects).
    const char* Rendering;
    // Renderings the language does not use: no translation of the language matches them.
    const char* Variants = nullptr;
};

// The terms one language must keep. English has no glossary, since its translations repeat the
// English texts.
struct TGlossary {
    // The folder name under the translation sources, read by Translations(); it must match the
    // folder's spelling exactly, Cyrillic and accents included.
    const char* Language;
    // Checked one by one and independently. A text may hold several terms and must satisfy each: a
    // French text holding "share by count" needs "part en nombre" as well as a whole-word "part".
    std::vector<TTerm> Terms;
};

// Concepts every language renders alike throughout, then what each language needs besides.
const std::vector<TGlossary>& Glossaries()
{
    // Built once, on the first call, and kept for the whole run.
    static const std::vector<TGlossary> glossaries{
        {"Русский",
         {
             {"current", "текущ"},
             {"periods?", "период"},
             {"base period", "базов\\w* период"},
             {"previous", "предыдущ"},
             {"reports?", "отчёт", "отчет"},
             {"select|selected", "выб"},
             {"cancel", "отмен"},
             {"add|addition", "добав"},
             {"share", "дол[яиеюь]"},
             {"sum", "сумм"},
             {"count", "количеств"},
             {"trends?", "тренд"},
             {"rates?", "показател"},
             {"calculated rates", "расчётн\\w* показател", "вычисляем"},
             {"(full|fast) pivot table", "сводн\\w* таблиц"},
             {"filters?", "фильтр"},
             {"columns?", "столб"},
             {"rows?", "строк"},
             {"values?", "значени"},
             {"data", "данн"},
             {"sheets?", "лист"},
             {"workbook", "книг"},
             {"header", "заголов"},
             {"project", "проект"},
             {"others", "проч"},
             {"dialog", "диалог"},
             {"chart|charts", "диаграмм", "график"},
             {"ignore", "пропуст"},
             {"copy", "копир"},
             {"hide", "скры"},
             {"open|opened|opening", "откр"},
             {"save|saved", "сохран"},
             {"files?", "файл"},
             {"empty", "пуст"},
             {"implement", "примен"},
             {"customize", "настро"},
             {"compare", "сравн"},
         }},
        {"Français",
         {
             {"current", "en cours", "actuel"},
             {"periods?", "période"},
             {"base period", "période de base"},
             {"previous", "précédent"},
             {"reports?", "rapport"},
             {"select|selected", "sélection"},
             {"cancel", "annul"},
             {"add|addition", "ajout"},
             {"share", "\\bpart\\b"},
             {"share by count", "part en nombre", "part du nombre"},
             {"sum", "somme"},
             {"count", "nombre"},
             {"trends?", "tendance"},
             {"rates?", "indicateur"},
             {"calculated rates", "indicateurs calculés"},
             {"(full|fast) pivot table", "tableau croisé"},
             {"filters?", "filtre"},
             {"columns?", "colonne"},
             {"rows?", "ligne"},
             {"values?", "valeur"},
             {"data", "donnée"},
             {"sheets?", "feuille"},
             {"workbook", "classeur"},
             {"header", "en-tête"},
             {"project", "projet"},
             {"others", "autres"},
             {"dialog", "boîte de dialogue"},
             {"chart|charts", "graphique"},
             {"ignore", "ignor"},
             {"copy", "copier"},
             {"hide", "masquer"},
             {"open|opened|opening", "ouvr|ouvert"},
             {"save|saved", "enregistr"},
             {"files?", "fichier"},
             {"empty", "vide"},
             {"implement", "appliqu"},
             {"customize", "personnalis"},
             {"compare", "compar"},
             {"click", "cliquez"},
         }},
        {"Deutsch",
         {
             {"current", "aktuell", "laufend"},
             {"periods?", "zeitr[aä]um"},
             {"base period", "basiszeitraum"},
             {"reports?", "bericht"},
             {"select|selected", "w[äa]hl"},
             {"cancel|abort", "abbrech|brechen sie", "abbruch"},
             {"add|addition", "hinzu"},
             {"share", "anteil"},
             {"sum", "summe"},
             {"count", "anzahl"},
             {"trends?", "trend"},
             {"rates?", "kennzahl"},
             {"calculated rates", "berechnete kennzahlen"},
             {"(full|fast) pivot table", "pivot-tabelle"},
             {"filters?", "filter"},
             {"columns?", "spalte"},
             {"rows?", "zeile"},
             {"values?", "wert"},
             {"data", "daten"},
             {"sheets?", "bl[aä]tt"},
             {"workbook", "arbeitsmappe"},
             {"header", "kopfzeile"},
             {"project", "projekt"},
             {"others", "sonstige"},
             {"dialog", "dialog"},
             {"chart|charts", "diagramm"},
             {"ignore", "ignorier"},
             {"copy", "kopier"},
             {"hide", "ausblenden"},
             {"open|opened|opening", "öffn"},
             {"save|saved", "speicher"},
             {"files?", "datei"},
             {"empty", "leer"},
             {"implement", "an(zu)?wend"},
             {"customize", "anpass"},
             {"compare", "vergleich"},
             {"click", "klicken sie"},
         }},
        {"Italiano",
         {
             {"current", "corrente"},
             {"periods?", "period"},
             {"base period", "periodo base"},
             {"previous", "precedent"},
             {"reports?", "\\breport\\b", "rapport"},
             {"select|selected", "selezion"},
             {"cancel", "annull"},
             {"add|addition", "aggiun"},
             {"share", "quota"},
             {"sum", "somma"},
             {"count", "conteggio"},
             {"trends?", "tendenz"},
             {"rates?", "indicator"},
             {"calculated rates", "indicatori calcolati"},
             {"(full|fast) pivot table", "tabella pivot"},
             {"filters?", "filtr"},
             {"columns?", "colonn"},
             {"rows?", "rig(a|he)\\b"},
             {"values?", "valor"},
             {"data", "dati"},
             {"sheets?", "fogli"},
             {"workbook", "cartella di lavoro"},
             {"header", "intestazion"},
             {"project", "progett"},
             {"others", "altri"},
             {"dialog", "finestra"},
             {"chart|charts", "grafic"},
             {"ignore", "ignora"},
             {"copy", "copia"},
             {"hide", "nascondi"},
             {"open|opened|opening", "apr|apert"},
             {"save|saved", "salva"},
             {"files?", "\\bfile\\b"},
             {"empty", "vuot"},
             {"implement", "applic"},
             {"customize", "personalizza"},
             {"compare", "confronta"},
             // The program speaks to the user as "tu", as its commands do ("Apri", "Salva"):
             // never the impersonal infinitive ("Fare clic", "Riavviare").
             {"click", "fai clic", "\\bfare clic"},
             {nullptr, nullptr, "(^|[.!?] )\\w+(are|ere|ire)\\b"},
         }},
        {"Español",
         {
             {"current", "actual"},
             {"periods?", "período", "\\bperiodo"},
             {"base period", "período base"},
             {"previous", "anterior"},
             {"reports?", "informe"},
             {"select|selected", "selecci"},
             {"cancel", "cancel"},
             {"add|addition", "agreg", "\\bañad"},
             {"share", "participaci", "proporci"},
             {"sum", "suma"},
             {"count", "cantidad"},
             {"trends?", "tendencia"},
             {"rates?", "indicador"},
             {"calculated rates", "indicadores calculados"},
             {"(full|fast) pivot table", "tabla dinámica"},
             {"filters?", "filtro"},
             {"columns?", "columna"},
             {"rows?", "fila"},
             {"values?", "valor"},
             {"data", "datos"},
             {"sheets?", "hoja"},
             {"workbook", "libro"},
             {"header", "encabezado"},
             {"project", "proyecto"},
             {"others", "otros"},
             {"dialog", "cuadro de diálogo"},
             {"chart|charts", "gráfico"},
             {"ignore", "omitir"},
             {"copy", "copiar"},
             {"hide", "ocultar"},
             {"open|opened|opening", "abr|ábr|abiert"},
             {"save|saved", "gu[aá]rd"},
             {"files?", "archivo"},
             {"empty", "vací"},
             {"implement", "aplic"},
             {"customize", "personaliz"},
             {"compare", "compar"},
             {"click", "haga clic"},
         }},
    };
    return glossaries;
}

// Compiles a glossary pattern. Both English words and translations are matched with it.
QRegularExpression Pattern(const QString& APattern)
{
    // Without the Unicode option, \w and \b would count only ASCII letters. Then "базов\w* период"
    // could not match "базового периода", and a \b next to an accented or Cyrillic letter would
    // fall in the wrong place.
    QRegularExpression pattern(APattern, QRegularExpression::CaseInsensitiveOption
                                             | QRegularExpression::UseUnicodePropertiesOption);
    // A pattern that does not compile is reported with its text. It is still returned, so the
    // remaining checks run.
    EXPECT_TRUE(pattern.isValid()) << APattern.toStdString();
    return pattern;
}

// Turns the English words of a term into a case-insensitive whole-word pattern.
QRegularExpression WholeWords(const char* AWords)
{
    // The group makes both boundaries apply to every alternative. So "select|selected" matches
    // "Select all" and "Selected rows" but not "Selection". Without the group,
    // "\bselect|selected\b" would match the start of "Selection".
    return Pattern(QStringLiteral("\\b(?:%1)\\b").arg(QLatin1String(AWords)));
}

}  // namespace

// The English side and the translated side are both shown texts, with accelerator markers removed,
// so "&Save" and "Ouv&rir" are compared as "Save" and "Ouvrir".
TEST(Terminology, EachLanguageRendersAConceptByOneTermThroughout)
{
    // Languages are checked in the order the glossaries list them.
    for (const TGlossary& glossary : Glossaries()) {
        // Every line of every source file of the language, each carrying its unit and line number
        // for messages.
        const std::vector<TTranslation> translations = Translations(glossary.Language);
        // A missing or empty folder stops the whole test here, so the languages after it go
        // unchecked rather than passing with nothing to check.
        ASSERT_FALSE(translations.empty()) << glossary.Language;
        for (const TTerm& term : glossary.Terms) {
            // A term with no English words only forbids its variants, so the trace names it "every
            // text".
            SCOPED_TRACE(std::string(glossary.Language) + ", " + (term.English ? term.English : "every text"));
            // How many translations of this language have English that holds the term's words.
            int holders = 0;
            for (const TTranslation& translation : translations) {
                // Builds a message such as: Main:12 "текст" does not say отчёт.
                const auto failure = [&](const char* AWhat, const char* APattern) {
                    return translation.Where.toStdString() + " \"" + translation.Text.toStdString() + "\" "
                           + AWhat + " " + APattern;
                };
                // A term without English words skips this part; only its variants apply. For the
                // Russian term "reports?", English "Save report" holds it, so its translation must
                // contain "отчёт" somewhere.
                if (term.English && WholeWords(term.English).match(translation.English).hasMatch()) {
                    // Counted once per translation, however often the words appear in it.
                    ++holders;
                    // The rendering is matched against the translated text only. A rendering found
                    // in the English side of the line does not count.
                    EXPECT_TRUE(Pattern(QString::fromUtf8(term.Rendering)).match(translation.Text).hasMatch())
                        << failure("does not say", term.Rendering);
                }
                // Runs for every translation, whatever its English says. With the Italian pattern
                // "(^|[.!?] )\w+(are|ere|ire)\b", a text opening "Riavviare il programma" matches
                // at its start: "Riavvi", then "are", then a word boundary.
                if (term.Variants) {
                    // A variant may also be a plain substring. The French variant "actuel"
                    // therefore rejects "actuellement" too.
                    EXPECT_FALSE(Pattern(QString::fromUtf8(term.Variants)).match(translation.Text).hasMatch())
                        << failure("says", term.Variants);
                }
            }
            // A term that no text holds checks nothing: its English words are misspelt.
            if (term.English) {
                // One holding text anywhere in the language's sources is enough. The count is per
                // language, so a term must be found in each language's texts separately.
                EXPECT_GT(holders, 0);
            }
        }
    }
}
