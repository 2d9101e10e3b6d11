#include "ConnectionString.h"

#include "DataSet.h"
#include "pvConstants.h"

#include <QStringList>

#include <optional>

namespace {

[[noreturn]] void Fail(const QString& AText)
{
    throw DataAccessError(AText.toStdString());
}

bool IsOneOf(const QString& AKey, std::initializer_list<const char*> ANames)
{
    for (const char* name : ANames) {
        if (AKey.compare(QLatin1String(name), Qt::CaseInsensitive) == 0)
            return true;
    }
    return false;
}

// Reads a value quoted with AQuote starting at APos (on the quote); a doubled quote stands
// for one. Leaves APos after the closing quote.
QString ReadQuoted(const QString& AText, qsizetype& APos, QChar AQuote, const QString& AKey)
{
    QString value;
    ++APos;
    for (;;) {
        if (APos >= AText.size())
            Fail(SConnectionUnclosedQuote.arg(AKey));
        const QChar c = AText[APos++];
        if (c != AQuote) {
            value += c;
        } else if (APos < AText.size() && AText[APos] == AQuote) {
            value += c;
            ++APos;
        } else {
            return value;
        }
    }
}

// Quotes an ODBC attribute value when it holds characters that would end it.
QString OdbcValue(const QString& AValue)
{
    if (!AValue.contains(u';') && !AValue.startsWith(u'{') && AValue.trimmed() == AValue)
        return AValue;
    QString escaped = AValue;
    escaped.replace(u'}', QStringLiteral("}}"));
    return u'{' + escaped + u'}';
}

std::optional<QString> Find(const std::vector<std::pair<QString, QString>>& APairs,
                            std::initializer_list<const char*> ANames)
{
    for (const auto& [key, value] : APairs) {
        if (IsOneOf(key, ANames))
            return value;
    }
    return std::nullopt;
}

ConnectionSettings SqliteSettings(const std::vector<std::pair<QString, QString>>& APairs)
{
    ConnectionSettings settings;
    settings.Driver = QStringLiteral("QSQLITE");
    for (const auto& [key, value] : APairs) {
        if (IsOneOf(key, {"Provider"}))
            continue;
        if (IsOneOf(key, {"Data Source", "DataSource", "Database"}))
            settings.DatabaseName = value;
        else
            Fail(SSqliteUnknownKey.arg(key));
    }
    if (settings.DatabaseName.isEmpty())
        Fail(SSqliteNoDatabaseFile.arg(QStringLiteral("Data Source=FILE")));
    settings.Description = SSqliteDatabase.arg(settings.DatabaseName);
    return settings;
}

ConnectionSettings PostgresSettings(const std::vector<std::pair<QString, QString>>& APairs)
{
    ConnectionSettings settings;
    settings.Driver = QStringLiteral("QPSQL");
    QStringList options;
    bool hasTimeout = false;
    for (const auto& [key, value] : APairs) {
        if (IsOneOf(key, {"Provider"})) {
            continue;
        } else if (IsOneOf(key, {"Host", "Server", "Data Source"})) {
            settings.HostName = value;
        } else if (IsOneOf(key, {"Port"})) {
            bool ok = false;
            settings.Port = value.trimmed().toInt(&ok);
            if (!ok || settings.Port <= 0 || settings.Port > 65535)
                Fail(SPostgresInvalidPort.arg(value));
        } else if (IsOneOf(key, {"Database", "Initial Catalog"})) {
            settings.DatabaseName = value;
        } else if (IsOneOf(key, {"User ID", "UserID", "User", "Username", "User Name", "UID"})) {
            settings.UserName = value;
        } else if (IsOneOf(key, {"Password", "PWD"})) {
            settings.Password = value;
        } else if (IsOneOf(key, {"Timeout", "Connect Timeout", "Connection Timeout"})) {
            bool ok = false;
            const int seconds = value.trimmed().toInt(&ok);
            if (!ok || seconds < 0)
                Fail(SPostgresInvalidTimeout.arg(value));
            options << QStringLiteral("connect_timeout=%1").arg(seconds);
            hasTimeout = true;
        } else {
            Fail(SPostgresUnknownKey.arg(key));
        }
    }
    // An unreachable server must not leave the program waiting for minutes.
    if (!hasTimeout)
        options << QStringLiteral("connect_timeout=15");
    settings.ConnectOptions = options.join(u';');
    QString server = settings.HostName.isEmpty() ? SLocalServer : settings.HostName;
    if (settings.Port > 0)
        server += u':' + QString::number(settings.Port);
    settings.Description = settings.UserName.isEmpty()
                               ? SPostgresDatabase.arg(settings.DatabaseName, server)
                               : SPostgresDatabaseAsUser.arg(settings.DatabaseName, server, settings.UserName);
    return settings;
}

QString OdbcAttributes(const std::vector<std::pair<QString, QString>>& APairs,
                       std::initializer_list<const char*> ALeftOut)
{
    QStringList parts;
    for (const auto& [key, value] : APairs) {
        if (!IsOneOf(key, ALeftOut))
            parts << key + u'=' + OdbcValue(value);
    }
    return parts.join(u';');
}

// Qt's ODBC driver hands on a string that holds "DRIVER=" or "SERVER=" as it is and puts
// "DSN=" before any other, so such a string must begin with the bare data source name.
QString OdbcDatabaseName(const QString& AConnectionString,
                         const std::vector<std::pair<QString, QString>>& APairs, bool AHasProvider)
{
    const auto passedAsIs = [](const QString& AText) {
        return AText.contains(QLatin1String("DRIVER="), Qt::CaseInsensitive)
               || AText.contains(QLatin1String("SERVER="), Qt::CaseInsensitive);
    };
    if (!AHasProvider && passedAsIs(AConnectionString))
        return AConnectionString;
    const QString attributes = OdbcAttributes(APairs, {"Provider"});
    if (passedAsIs(attributes))
        return attributes;
    const QString others = OdbcAttributes(APairs, {"Provider", "DSN"});
    const QString dsn = OdbcValue(Find(APairs, {"DSN"}).value_or(QString()));
    return others.isEmpty() ? dsn : dsn + u';' + others;
}

ConnectionSettings OdbcSettings(const QString& AConnectionString,
                                const std::vector<std::pair<QString, QString>>& APairs,
                                bool AHasProvider)
{
    ConnectionSettings settings;
    settings.Driver = QStringLiteral("QODBC");
    settings.DatabaseName = OdbcDatabaseName(AConnectionString, APairs, AHasProvider);
    // The ODBC driver reads the password from the string itself; it is kept only to be
    // removed from error texts.
    settings.Password = Find(APairs, {"PWD", "Password"}).value_or(QString());
    if (const auto dsn = Find(APairs, {"DSN"}))
        settings.Description = SOdbcDataSource.arg(*dsn);
    else
        settings.Description = SOdbcDriver.arg(Find(APairs, {"Driver"}).value_or(QString()));
    return settings;
}

}  // namespace

std::vector<std::pair<QString, QString>> SplitConnectionString(const QString& AConnectionString)
{
    std::vector<std::pair<QString, QString>> pairs;
    const QString& text = AConnectionString;
    qsizetype pos = 0;
    int part = 0;
    while (pos < text.size()) {
        const qsizetype end = text.indexOf(u'=', pos);
        const qsizetype nextSemicolon = text.indexOf(u';', pos);
        if (nextSemicolon == pos) {  // an empty part
            ++pos;
            continue;
        }
        ++part;
        if (end < 0 || (nextSemicolon >= 0 && nextSemicolon < end)) {
            if (text.mid(pos, nextSemicolon < 0 ? -1 : nextSemicolon - pos).trimmed().isEmpty()) {
                pos = nextSemicolon < 0 ? text.size() : nextSemicolon + 1;
                continue;
            }
            // The part itself is not shown: it might be a mistyped password.
            Fail(SConnectionPartWithoutEquals.arg(QStringLiteral("\"=\"")).arg(part));
        }
        const QString key = text.mid(pos, end - pos).trimmed();
        if (key.isEmpty())
            Fail(SConnectionValueWithoutKey.arg(part));
        pos = end + 1;
        while (pos < text.size() && text[pos].isSpace() && text[pos] != u';')
            ++pos;
        QString value;
        if (pos < text.size() && (text[pos] == u'"' || text[pos] == u'\'' || text[pos] == u'{')) {
            // ODBC writes {value} and doubles a closing brace inside.
            const QChar quote = text[pos] == u'{' ? QChar(u'}') : text[pos];
            value = ReadQuoted(text, pos, quote, key);
            while (pos < text.size() && text[pos].isSpace())
                ++pos;
            if (pos < text.size() && text[pos] != u';')
                Fail(SConnectionTextAfterQuote.arg(key));
        } else {
            const qsizetype valueEnd = text.indexOf(u';', pos);
            value = text.mid(pos, valueEnd < 0 ? -1 : valueEnd - pos).trimmed();
            pos = valueEnd < 0 ? text.size() : valueEnd;
        }
        ++pos;  // the ";"
        pairs.emplace_back(key, value);
    }
    return pairs;
}

ConnectionSettings ConnectionSettings::Parse(const QString& AConnectionString)
{
    if (AConnectionString.trimmed().isEmpty())
        Fail(SConnectionStringEmpty);
    const auto pairs = SplitConnectionString(AConnectionString);
    const auto provider = Find(pairs, {"Provider"});
    const bool odbcKeys = Find(pairs, {"Driver"}) || Find(pairs, {"DSN"});
    if (!provider) {
        if (odbcKeys)
            return OdbcSettings(AConnectionString, pairs, false);
        return SqliteSettings(pairs);
    }
    const QString name = provider->trimmed();
    if (name.compare(QLatin1String("SQLite"), Qt::CaseInsensitive) == 0)
        return SqliteSettings(pairs);
    if (name.compare(QLatin1String("PostgreSQL"), Qt::CaseInsensitive) == 0)
        return PostgresSettings(pairs);
    if (name.startsWith(QLatin1String("MSDASQL"), Qt::CaseInsensitive) && odbcKeys)
        return OdbcSettings(AConnectionString, pairs, true);
    Fail(SUnknownProvider.arg(name, QStringLiteral("\"Provider=SQLite;Data Source=FILE\""),
                              QStringLiteral("\"Provider=PostgreSQL;Host=…;Port=…;Database=…;User ID=…;Password=…\""),
                              QStringLiteral("\"Driver=…\""), QStringLiteral("\"DSN=…\"")));
}
