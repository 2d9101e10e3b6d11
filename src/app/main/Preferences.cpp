// The preferences read at start and written at exit.
#include "MainForm.h"

#include "ui_MainForm.h"

#include "EventFilter.h"
#include "PrefsIniFile.h"
#include "ScreenFit.h"
#include "pvConstants.h"

#include <QChartView>
#include <QHeaderView>
#include <QScrollBar>

#include <algorithm>

namespace {

const QString SectionRecentDocuments = QStringLiteral("RecentDocuments");
const QString SectionRecentSQLs = QStringLiteral("RecentSQLs");
const QString KeyShareForOthers = QStringLiteral("ShareForOthers");
const QString KeyOpenLastAutomatic = QStringLiteral("OpenLastAutomatic");
const QString KeyHideHints = QStringLiteral("HideHints");
const QString KeyState = QStringLiteral("State");
const QString KeyWindowWidth = QStringLiteral("Width");
const QString KeyWindowHeight = QStringLiteral("Height");
const QString KeyWindowLeft = QStringLiteral("Left");
const QString KeyWindowTop = QStringLiteral("Top");
const QString KeyPropertiesWidth = QStringLiteral("PropertiesWidth");
const QString KeyPanelHeight = QStringLiteral("PanelHeight");
const QString KeyRateWidth = QStringLiteral("RateWidth");
const QString KeyRateIndex = QStringLiteral("RateIndex");

// The window states as the store keeps them.
enum TStoredWindowState { wsNormal = 0, wsMinimized = 1, wsMaximized = 2 };

// The width the form gives the info panel.
constexpr int DesignPropertiesWidth = 281;
// A lower panel height stored on a larger screen, or at another screen scale, must not take
// the Full Pivot Table below its header and five rows, nor a small one the chart away.
constexpr int LeastPivotRows = 5;
constexpr int LeastChartPanelHeight = 120;

// Gives a pane of a two-pane splitter its size and the other pane the rest. A splitter that
// has not been laid out yet keeps the size for the pane until it is.
void SetPaneSize(QSplitter& ASplitter, QWidget* APane, int ASize)
{
    const int index = ASplitter.indexOf(APane);
    if (index < 0 || ASplitter.count() != 2 || ASize <= 0)
        return;
    const int length = ASplitter.orientation() == Qt::Horizontal ? ASplitter.width() : ASplitter.height();
    const int rest = std::max(length - ASplitter.handleWidth() - ASize, 1);
    QList<int> sizes{rest, rest};
    sizes[index] = ASize;
    ASplitter.setSizes(sizes);
}

QString Key(int AIndex)
{
    return QString::number(AIndex);
}

}  // namespace

void TForm1::LoadSettings()
{
    const auto store = OpenPreferencesStore(true);
    // Defaults stand in for preferences that could not be read, and the user's file stays
    // as it is: writing this session's settings over it would lose the ones it holds.
    FPreferencesRefused = !store->Refusal().isEmpty();
    if (FPreferencesRefused)
        FStartMessages << store->Refusal() + u'\n' + SPreferencesNotRead;
    CurrentLanguage = ReadLanguage(*store, CurrentLanguage);

    int state = wsMaximized;
    if (store->ValueExists(SectionCommon, KeyWindowWidth))
        state = store->ReadInteger(SectionCommon, KeyState, wsMaximized);
    const QSize size(store->ReadInteger(SectionCommon, KeyWindowWidth, width()),
                     store->ReadInteger(SectionCommon, KeyWindowHeight, height()));
    const QPoint place(store->ReadInteger(SectionCommon, KeyWindowLeft, x()),
                       store->ReadInteger(SectionCommon, KeyWindowTop, y()));
    // A window left on a larger screen, or at a smaller scale, comes back maximized on this
    // one, with a normal size that fits it.
    if (!RestoreOnScreen(*this, place, size))
        state = wsMaximized;

    // The info panel keeps its width beside the chart, which takes what the window gains. In
    // a window too narrow for both it gives way to the chart's least width, and it takes its
    // width back as the window widens: only the user's drag changes it.
    FPropertiesWidth = qRound(store->ReadFloat(SectionCommon, KeyPropertiesWidth, DesignPropertiesWidth));
    SetPaneSize(*FUi->Splitter2, FUi->pnProperties, FPropertiesWidth);
    connect(FUi->Splitter2, &QSplitter::splitterMoved, this,
            [this] { FPropertiesWidth = FUi->pnProperties->width(); });
    WatchEvents(FUi->Splitter2, [this](QEvent* AEvent) {
        if (AEvent->type() == QEvent::Resize)
            SetPaneSize(*FUi->Splitter2, FUi->pnProperties, FPropertiesWidth);
        return false;
    });
    // The lower panel's height needs the window's own height: a window shown maximized is
    // resized more than once before it first shows, and each time the panel gets its height
    // back. From the first picture on, the panels follow the window as the layout says.
    FPanelHeight = qRound(store->ReadFloat(SectionCommon, KeyPanelHeight, -1));
    WatchEvents(FUi->Splitter1, [this](QEvent* AEvent) {
        if (AEvent->type() == QEvent::Resize && !FPanelsShown && FPanelHeight > 0)
            SetPaneSize(*FUi->Splitter1, FUi->Panel1, RestoredPanelHeight());
        return false;
    });
    WatchEvents(FUi->Panel1, [this](QEvent* AEvent) {
        if (AEvent->type() == QEvent::Paint)
            FPanelsShown = true;
        return false;
    });

    QHeaderView* infoHeader = FUi->sgInfo->horizontalHeader();
    FUi->sgInfo->setColumnWidth(0, qRound(store->ReadFloat(SectionCommon, KeyRateWidth, FUi->sgInfo->columnWidth(0))));
    const int rateIndex = store->ReadInteger(SectionCommon, KeyRateIndex, infoHeader->visualIndex(0));
    if (rateIndex == 1 && infoHeader->visualIndex(0) == 0)
        infoHeader->moveSection(0, 1);

    ShareForOthers = store->ReadFloat(SectionCommon, KeyShareForOthers, ShareForOthers);
    OpenLastAutomatic = store->ReadBool(SectionCommon, KeyOpenLastAutomatic, false);
    HideHints = store->ReadBool(SectionCommon, KeyHideHints, false);

    // A window closed while minimized comes back maximized; the program shows it.
    setWindowState(state == wsNormal ? Qt::WindowNoState : Qt::WindowMaximized);

    // Only as many as the window keeps: reading a longer list would only hold the start.
    for (int k = 0; k < MaxRecentDocuments && store->ValueExists(SectionRecentDocuments, Key(k)); ++k) {
        TRecentDocument entry{store->ReadString(SectionRecentDocuments, Key(k), {}), -1};
        const QString sql = store->ReadString(SectionRecentSQLs, Key(k), {});
        if (!sql.isEmpty()) {
            FRecentSQLs << sql;
            entry.SqlIndex = int(FRecentSQLs.size()) - 1;
        }
        FRecentDocuments.push_back(entry);
    }
    RebuildRecentMenu();
}

int TForm1::RestoredPanelHeight() const
{
    // Tab bar and frames: what the tabs need beyond the page of the Full Pivot Table (no less
    // than that, if another page asks for more).
    const int tabs = FUi->TabControl1->minimumSizeHint().height() - FUi->tbFullPivot->minimumSizeHint().height();
    const QTableView* grid = FUi->sgAnalysis;
    const QHeaderView* header = grid->horizontalHeader();
    // Before the first source the header has no column to take its height from.
    const int rows = std::max(header->sizeHint().height(), header->minimumHeight())
                     + LeastPivotRows * grid->verticalHeader()->defaultSectionSize() + 2 * grid->frameWidth()
                     + grid->horizontalScrollBar()->sizeHint().height();
    const int room = FUi->Splitter1->height() - FUi->Splitter1->handleWidth() - tabs - rows;
    return std::max(std::min(FPanelHeight, room), LeastChartPanelHeight);
}

void TForm1::SaveSettings()
{
    if (FPreferencesRefused)
        return;
    const auto store = OpenPreferencesStore(true);
    store->WriteString(SectionCommon, KeyLanguage, CurrentLanguage);
    store->WriteFloat(SectionCommon, KeyShareForOthers, ShareForOthers);
    store->WriteBool(SectionCommon, KeyOpenLastAutomatic, OpenLastAutomatic);
    store->WriteBool(SectionCommon, KeyHideHints, HideHints);
    const int state = isMinimized() ? wsMinimized : isMaximized() || isFullScreen() ? wsMaximized : wsNormal;
    store->WriteInteger(SectionCommon, KeyState, state);
    if (state == wsNormal) {
        store->WriteInteger(SectionCommon, KeyWindowWidth, width());
        store->WriteInteger(SectionCommon, KeyWindowHeight, height());
        store->WriteInteger(SectionCommon, KeyWindowLeft, x());
        store->WriteInteger(SectionCommon, KeyWindowTop, y());
    }
    // Panels that were never shown have no size of their own to keep. The info panel's width
    // is the last one the user gave it, whatever a hidden chart or a narrow window left it.
    if (FPropertiesWidth > 0)
        store->WriteFloat(SectionCommon, KeyPropertiesWidth, FPropertiesWidth);
    if (FPanelsShown)
        FPanelHeight = FUi->Panel1->height();
    if (FPanelHeight > 0)
        store->WriteFloat(SectionCommon, KeyPanelHeight, FPanelHeight);
    store->WriteFloat(SectionCommon, KeyRateWidth, FUi->sgInfo->columnWidth(0));
    store->WriteInteger(SectionCommon, KeyRateIndex, FUi->sgInfo->horizontalHeader()->visualIndex(0));

    // Reading stops at the first missing key, so no key of a longer earlier list may stay.
    store->EraseSection(SectionRecentDocuments);
    store->EraseSection(SectionRecentSQLs);
    for (int k = 0; k < int(FRecentDocuments.size()); ++k) {
        const TRecentDocument& entry = FRecentDocuments[k];
        store->WriteString(SectionRecentDocuments, Key(k), entry.Text);
        store->WriteString(SectionRecentSQLs, Key(k),
                           entry.SqlIndex < 0 ? QString() : FRecentSQLs.value(entry.SqlIndex));
    }
    store->Save();
}

void TForm1::WidenPropertiesTo(int AWidth)
{
    if (AWidth > FPropertiesWidth)
        SetPropertiesWidth(AWidth);
}

void TForm1::SetPropertiesWidth(int AWidth)
{
    FPropertiesWidth = AWidth;
    SetPaneSize(*FUi->Splitter2, FUi->pnProperties, FPropertiesWidth);
}
