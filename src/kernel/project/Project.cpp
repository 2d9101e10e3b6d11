#include "Finance.h"

#include "IniFile.h"
#include "KernelUserLink.h"
#include "ProjectKeyLanguages.h"
#include "pvConstants.h"

#include <QDir>
#include <QFileInfo>

#include <algorithm>

namespace {

// The parameter of AList whose name is exactly AName, or none.
TParameter* ParameterNamed(const std::vector<TParameter*>& AList, const QString& AName)
{
    const int index = TFinance::IndexOfParameterName(AList, AName);
    return index < 0 ? nullptr : AList[index];
}

// The candidate of AList that the project's [Kernel] names under the text table's entry
// AEntry (SMoney, STime) in whichever language it was saved; none without the key.
TParameter* ParameterOfKernelKey(const IniFile& AInifile, TProjectKeyLanguages& ALanguages,
                                 const QString& AEntry, const std::vector<TParameter*>& AList)
{
    const QString key =
        ALanguages.FindKey(SectionKernel, [&AEntry](const TLanguageTexts& ATexts) { return ATexts.Text(AEntry); });
    if (key.isEmpty())
        return nullptr;
    return ParameterNamed(AList, AInifile.ReadString(SectionKernel, key, {}));
}

// The file name part of a stored data file path. The path may have been saved on another
// system, so both kinds of folder separator end the folder part.
QString StoredFileNamePart(const QString& APath)
{
    const qsizetype separator = std::max(APath.lastIndexOf(u'/'), APath.lastIndexOf(u'\\'));
    return APath.mid(separator + 1);
}

// The folder of a file path, with its trailing separator; empty for a bare file name.
QString FolderWithSeparator(const QString& AFilePath)
{
    const QString path = QDir::fromNativeSeparators(AFilePath);
    return path.left(path.lastIndexOf(u'/') + 1);
}

// Whether a stored data file path is relative: neither rooted ("/", "\\") nor on a drive
// ("C:"), which a path saved on Windows may be.
bool IsRelativeStoredPath(const QString& APath)
{
    if (APath.startsWith(u'/') || APath.startsWith(u'\\'))
        return false;
    return !(APath.size() >= 2 && APath[1] == u':' && APath[0].isLetter());
}

// Attaches a project to a kernel for one load and detaches it on every way out: the
// project belongs to the caller and may be gone once the load is over.
class TProjectAttachment {
public:
    TProjectAttachment(TFinance& AFin, const IniFile& AInifile) : FFin(AFin)
    {
        FFin.SetIniFile(&AInifile);
    }
    ~TProjectAttachment() { FFin.SetIniFile(nullptr); }
    TProjectAttachment(const TProjectAttachment&) = delete;
    TProjectAttachment& operator=(const TProjectAttachment&) = delete;

private:
    TFinance& FFin;
};

}  // namespace

bool TFinance::LoadFromIniFile(IniFile& AInifile, const QString& AIniFileName, QObject* AForm)
{
    const TProjectAttachment attachment(*this, AInifile);
    FFileName = AInifile.ReadString(SectionKernel, KeyFileName, {});
    const QString name = StoredFileNamePart(FFileName);
    if (!name.isEmpty()) {
        // A data file that lies beside the project wins: the two may have been moved together.
        const QString besideProject = FolderWithSeparator(AIniFileName) + name;
        if (QFileInfo(besideProject).isFile())
            FFileName = besideProject;
        else if (IsRelativeStoredPath(FFileName))
            // A relative path leads from the project's folder, wherever the program was started.
            FFileName = QDir::cleanPath(QFileInfo(AIniFileName).absoluteDir().filePath(FFileName));
    }
    if (FFileName.isEmpty()) {
        // Such a project opens nothing: the user must learn why.
        UserLink().ShowFileCannotBeOpened(SProjectNamesNoDataFile);
        return false;
    }
    return LoadFromFile(FFileName, AForm);
}

bool TFinance::ReadSettingsFromIni()
{
    if (!FIniFile)
        return false;
    TProjectKeyLanguages languages(*FIniFile);
    FParameterMoney = ParameterOfKernelKey(*FIniFile, languages, SMoney, FParametersMoneyPossible);
    FParameterTime = ParameterOfKernelKey(*FIniFile, languages, STime, FParametersTimePossible);
    std::vector<TParameter*> columns;
    columns.reserve(FParametersInitial.size());
    for (const auto& parameter : FParametersInitial)
        columns.push_back(parameter.get());
    for (const QString& key : FIniFile->ReadSection(SectionColumns)) {
        TParameter* parameter = ParameterNamed(columns, key);
        // A key repeated in an edited file must not show its column twice.
        if (parameter && std::find(FParameters.begin(), FParameters.end(), parameter) == FParameters.end())
            FParameters.push_back(parameter);
    }
    ReadFromIni(*FIniFile);
    return true;
}

void TFinance::ReadFromIni(const IniFile& AInifile)
{
    FRatesGrid->InitializeRates();
    TProjectKeyLanguages languages(AInifile);
    for (const TRatesArray* array : FRatesGrid->List()) {
        const QString section = SectionRatesPrefix + array->Name;
        for (const auto& rate : array->Rates) {
            const QString key = languages.FindKey(section, [&rate](const TLanguageTexts& ATexts) {
                return TRatesGrid::RateName(rate->RateType, rate->PeriodType, ATexts);
            });
            if (!key.isEmpty())
                rate->Valid = AInifile.ReadBool(section, key, rate->Valid);
        }
    }
}

bool TFinance::SaveToIniFile(IniFile& AInifile) const
{
    AInifile.WriteString(SectionKernel, KeyFileName, FFileName);
    if (FParameterMoney)
        AInifile.WriteString(SectionKernel, SMoney, FParameterMoney->Name);
    if (FParameterTime)
        AInifile.WriteString(SectionKernel, STime, FParameterTime->Name);

    for (const TRatesArray* array : FRatesGrid->List()) {
        const QString section = SectionRatesPrefix + array->Name;
        for (const auto& rate : array->Rates)
            AInifile.WriteBool(section, rate->Name, rate->Valid);
    }

    if (FHeaderData.HeaderTop != -1) {
        AInifile.WriteInteger(SectionHeaderData, KeyHeaderTop, FHeaderData.HeaderTop);
        AInifile.WriteInteger(SectionHeaderData, KeyHeaderBottom, FHeaderData.HeaderBottom);
        AInifile.WriteInteger(SectionHeaderData, KeyDataTop, FHeaderData.DataTop);
        // Only a data bottom of the user's own makes the reopened workbook ask for its range.
        if (FHeaderData.DataBottom != FDataBottomAuto)
            AInifile.WriteInteger(SectionHeaderData, KeyDataBottom, FHeaderData.DataBottom);
        AInifile.WriteInteger(SectionHeaderData, KeyLeft, FHeaderData.WidthLeft);
        AInifile.WriteInteger(SectionHeaderData, KeyRight, FHeaderData.WidthRight);
    }
    // The result carries nothing; the signature keeps the caller's form.
    return true;
}
