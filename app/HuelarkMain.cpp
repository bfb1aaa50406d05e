#include "app/HuelarkMain.h"

#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QFontDatabase>
#include <QFontMetrics>
#include <QCloseEvent>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QMenuBar>
#include <QMessageBox>
#include <QMouseEvent>
#include <QPainter>
#include <QPointer>
#include <QPushButton>
#include <QScreen>
#include <QSlider>
#include <QTabWidget>
#include <QTimer>
#include <QTreeWidget>

#include <cmath>

#include "app/About.h"
#include "app/AppIcon.h"
#include "app/Controls.h"
#include "app/CopyController.h"
#include "app/CustomFormatDialog.h"
#include "app/HistoryWindow.h"
#include "app/PaletteWindow.h"
#include "app/HuelarkOpt.h"
#include "app/PickController.h"
#include "app/Readouts.h"
#include "app/Settings.h"
#include "app/SpaceChoice.h"
#include "app/Zoom.h"
#include "colour/ColorPacking.h"
#include "colour/ColorScales.h"
#include "colour/HintFormat.h"
#include "pickers/HColorPicker.h"
#include "pickers/HSLRingPicker.h"
#include "pickers/HexaColorPicker.h"
#include "sampling/qvDeskPickerButton.h"
#include "platform/DesktopPicker.h"
#include "platform/ScreenSource.h"
#include "platform/Timing.h"
#include "platform/TooltipText.h"
#include "platform/Translation.h"

using translation::Tr;

namespace {

QFont PixelFont(int pixelHeight, bool bold = false, bool fixedPitch = false)
{
    // "Courier" resolves to whatever face a desktop substitutes for it; the
    // desktop's own fixed-pitch face is the one sure to be fixed-pitch.
    QFont f = fixedPitch ? QFontDatabase::systemFont(QFontDatabase::FixedFont) : QApplication::font();
    f.setPixelSize(pixelHeight);
    f.setBold(bold);
    // The window's texts are plain Latin: laid out without a shaping pass,
    // the readouts that change with every new colour cost a fraction to draw.
    f.setStyleStrategy(QFont::PreferNoShaping);
    return f;
}

void SetTextIfChanged(QLineEdit* e, const QString& t)
{
    if (e->text() != t)
        e->setText(t);
}

void SetTextIfChanged(QLabel* l, const QString& t)
{
    if (l->text() != t)
        l->setText(t);
}

QSlider* MakeTrack(QWidget* parent, int x, int y, int tag, QStyle* style)
{
    auto* t = new QSlider(Qt::Horizontal, parent);
    t->setStyle(style);
    t->setGeometry(x, y, 150, 25);
    t->setRange(0, 255);
    t->setSingleStep(4);
    t->setPageStep(16);
    t->setTickPosition(QSlider::NoTicks);
    SetTag(t, tag);
    return t;
}

QLineEdit* MakeChannelEdit(QWidget* parent, int y, int tag, const char* back, const char* text)
{
    auto* e = new QLineEdit("0", parent);
    e->setGeometry(162, y, 33, 21);
    e->setMaxLength(3);
    e->setStyleSheet(QString("QLineEdit { background: %1; color: %2; }").arg(back, text));
    SetTag(e, tag);
    return e;
}

} // namespace

QString PickHint() { return Tr("MainWindow", "Pick From Screen!"); }

TMainForm::TMainForm(QWidget* parent) : QWidget(parent)
{
    // Every HSL value the program shows (the pickers' hints, the square's
    // picture) is on these process-wide scales, set once before any picker.
    SetColorScales(360, 255, 255);
    setWindowTitle(QStringLiteral("Tinquor " TINQUOR_VERSION));
    // The icon theme's, where the program is installed; else its own.
    setWindowIcon(QIcon::fromTheme(QStringLiteral(TINQUOR_APP_ID), AppIcon()));
    setWindowFlags(Qt::Window | Qt::WindowStaysOnTopHint | Qt::CustomizeWindowHint | Qt::WindowTitleHint
                   | Qt::WindowSystemMenuHint | Qt::WindowMinimizeButtonHint | Qt::WindowCloseButtonHint);
    setFixedSize(520, 402);
    setFont(PixelFont(11));
    setAutoFillBackground(true);

    BuildMenu();
    BuildEditor();
    BuildSampler();
    BuildPages();

    // The widgets show the model: each change is drawn where it shows.
    connect(&model_, &TColourModel::EditorChanged, this, [this](int channel) { ShowEditor(channel); });
    connect(&model_, &TColourModel::PickChanged, this, [this] { ShowPickMode(); });
    connect(&model_, &TColourModel::SampleChanged, this, [this] { ShowReadouts(); });

    PickTmr = new QTimer(this);
    PickTmr->setInterval(timing::kTick);
    connect(PickTmr, &QTimer::timeout, this, [this] { PickTmrTimer(); });
    Timer1 = new QTimer(this);
    Timer1->setInterval(timing::kTick);
    connect(Timer1, &QTimer::timeout, this, [this] { Timer1Timer(); });

    FormCreate();

    CentreOnScreen(this);

    PickTmr->start();
    Timer1->start();
}

TMainForm::~TMainForm()
{
    if (!closed_)
        FormClose();
}

void TMainForm::SetDialogs(TOptForm* options, TAboutBox* about)
{
    optForm_ = options;
    aboutBox_ = about;
}

void TMainForm::BuildMenu()
{
    TeMenuBar1 = new QMenuBar(this);
    TeMenuBar1->setNativeMenuBar(false);
    TeMenuBar1->setGeometry(0, 0, 520, 21);
    FileMenu = TeMenuBar1->addMenu(Tr("MainWindow", "File"));
    OptionsItem = FileMenu->addAction(Tr("MainWindow", "Options..."));
    HistoryItem = FileMenu->addAction(Tr("MainWindow", "History..."));
    CustomItem2 = FileMenu->addAction(Tr("MainWindow", "Exit"));
    PalettesItem = new QAction(Tr("MainWindow", "Palettes..."), this);
    FileMenu->insertAction(CustomItem2, PalettesItem);
    CopyMenu = TeMenuBar1->addMenu(Tr("MainWindow", "Copy To ClipBoard"));
    CustomItem4 = CopyMenu->addAction(Tr("MainWindow", "Copy HTML"));
    CustomItem5 = CopyMenu->addAction(Tr("MainWindow", "Delphi"));
    CustomItem6 = CopyMenu->addAction(Tr("MainWindow", "Red Green Blue"));
    CopyMenu->addSeparator();
    CopyAsMenu = CopyMenu->addMenu(Tr("MainWindow", "Copy As"));
    CopyEachPickItem = CopyMenu->addAction(Tr("MainWindow", "Copy Each Pick"));
    CopyEachPickItem->setCheckable(true);
    CustomItem7 = TeMenuBar1->addAction(Tr("MainWindow", "About"));
    connect(OptionsItem, &QAction::triggered, this, [this] { OptBtnClick(); });
    connect(HistoryItem, &QAction::triggered, this, [this] { HistoryItemClick(); });
    connect(PalettesItem, &QAction::triggered, this, [this] { PalettesItemClick(); });
    connect(CustomItem2, &QAction::triggered, this, [this] { CustomItem2Click(); });
    connect(CustomItem4, &QAction::triggered, this, [this] { CustomItem4Click(); });
    connect(CustomItem5, &QAction::triggered, this, [this] { CustomItem5Click(); });
    connect(CustomItem6, &QAction::triggered, this, [this] { CustomItem6Click(); });
    connect(CustomItem7, &QAction::triggered, this, [this] { CustomItem7Click(); });
    // The texts of the formats are made when the menu opens, not at every
    // tick.
    connect(CopyAsMenu, &QMenu::aboutToShow, this, [this] { CopyAsMenuShow(); });
    connect(CopyEachPickItem, &QAction::triggered, this, [this](bool checked) { CopyEachPickItemClick(checked); });
    space_ = new TSpaceChoice(FileMenu, CustomItem2, this);
    connect(space_, &TSpaceChoice::Changed, this, [this](ReadingSpace s) {
        if (s == ReadingSpace::Screen)
            ShowReadingHint(QString());
        // What is painted of a colour goes through the profile, or no longer.
        ColourPnl->update();
        SolidColPnl->update();
        if (HistoryWin)
            HistoryWin->List->viewport()->update();
        if (PaletteWin)
            PaletteWin->List->viewport()->update();
    });
}

void TMainForm::BuildEditor()
{
    auto* thin = new TThinTrackStyle;
    thin->setParent(this);
    TrackR = MakeTrack(this, 6, 24, 1, thin);
    TrackG = MakeTrack(this, 5, 56, 2, thin);
    TrackB = MakeTrack(this, 4, 88, 3, thin);

    auto makeBar = [this](int x, int y, int tag, TPaintBox*& box) {
        auto* panel = new TPanel(this, TPanel::bvLowered, TPanel::bvNone, 1, clBlack);
        panel->setGeometry(x, y, 130, 9);
        box = new TPaintBox(panel);
        box->setGeometry(1, 1, 128, 7);
        SetTag(box, tag);
        box->OnPaint = [this](TPaintBox* b) { OutBoxPaint(b); };
        return panel;
    };
    PanelR = makeBar(17, 46, 1, RedBox);
    PanelG = makeBar(17, 77, 2, GreenBox);
    PanelB = makeBar(16, 107, 3, BlueBox);

    EditR = MakeChannelEdit(this, 26, 0, "red", "white");
    EditG = MakeChannelEdit(this, 58, 1, "lime", "black");
    EditB = MakeChannelEdit(this, 90, 2, "blue", "white");
    UpDownR = new TUpDown(this, EditR, 0, 255);
    UpDownG = new TUpDown(this, EditG, 0, 255);
    UpDownB = new TUpDown(this, EditB, 0, 255);
    UpDownR->setGeometry(195, 26, 15, 21);
    UpDownG->setGeometry(195, 58, 15, 21);
    UpDownB->setGeometry(195, 90, 15, 21);
    SetTag(UpDownR, 0);
    SetTag(UpDownG, 1);
    SetTag(UpDownB, 2);

    for (QSlider* t : {TrackR, TrackG, TrackB})
        connect(t, &QSlider::valueChanged, this, [this, t] { TrackChange(t); });
    for (QLineEdit* e : {EditR, EditG, EditB})
        connect(e, &QLineEdit::textChanged, this, [this, e] { ColEditChange(e); });

    HexOutEdit = new QLineEdit("#000000", this);
    HexOutEdit->setGeometry(60, 351, 73, 13);
    HexOutEdit->setReadOnly(true);
    HexOutEdit->setFrame(false);
    HexOutEdit->setFont(PixelFont(13, true, true));
    HexOutEdit->setTextMargins(0, 0, 0, 0);
    // The field blends with the window around it, in any colour scheme.
    HexOutEdit->setStyleSheet("QLineEdit { background: palette(window); border: none; padding: 0px; }");
    // The label's line stands where the edit puts its own: the edit centres
    // one line of its font in its 13 pixels, (13 - line + 1) / 2 from its
    // top, so both texts share a baseline whatever the face's height.
    HexOutLbl = new QLabel(Tr("MainWindow", "HTML:"), this);
    HexOutLbl->setFont(HexOutEdit->font());
    HexOutLbl->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    const int line = QFontMetrics(HexOutEdit->font()).height();
    HexOutLbl->move(16, 351 + (13 - line + 1) / 2);
    HexOutLbl->adjustSize();
    // Its hint is kept but not shown.
    HexOutEdit->setAccessibleDescription(Tr("MainWindow", "HTML/Hexadecimal"));

    DecOutLbl = new QLabel(Tr("MainWindow", "Dec:"), this);
    DecOutLbl->move(490, 223);
    DecOutLbl->hide();
    DecOutEdit = new QLineEdit("0", this);
    DecOutEdit->setGeometry(522, 223, 73, 13);
    DecOutEdit->setReadOnly(true);
    DecOutEdit->setFrame(false);
    DecOutEdit->setAccessibleDescription(Tr("MainWindow", "Decimal"));
    DecOutEdit->hide();

    ColourBvl = new TPanel(this, TPanel::bvNone, TPanel::bvNone, 1, 0xC0C0C0);
    ColourBvl->setGeometry(338, 137, 50, 34);
    ColourPnl = new TPaintBox(ColourBvl);
    ColourPnl->setGeometry(0, 1, 8, 32);
    ColourPnl->setToolTip(Tr("MainWindow", "Colour"));
    ColourPnl->OnPaint = [this](TPaintBox* b) { ColourPnlPaint(b); };
    SolidColPnl = new TPaintBox(ColourBvl);
    SolidColPnl->setGeometry(43, 1, 7, 32);
    SolidColPnl->setToolTip(Tr("MainWindow", "Nearest solid colour - double-click to set this colour"));
    SolidColPnl->OnPaint = [this](TPaintBox* b) { SolidColPnlPaint(b); };
    SolidColPnl->OnDblClick = [this](TPaintBox* b) { SolidColPnlDblClick(b); };
    ColourBvl->hide();

    Edit1 = new QLineEdit(this);
    Edit1->setGeometry(336, 24, 81, 21);
    Edit1->setFrame(false);
    Edit1->hide();
    Edit2 = new QLineEdit(this);
    Edit2->setGeometry(376, 24, 89, 21);
    Edit2->setFrame(false);
    Edit2->hide();
}

void TMainForm::BuildSampler()
{
    MagPnl = new TPanel(this, TPanel::bvRaised, TPanel::bvRaised, 2, clWhite);
    MagPnl->setGeometry(155, 120, 58, 101);
    MagBox = new TPaintBox(MagPnl);
    MagBox->setGeometry(4, 4, 50, 93);
    MagBox->setToolTip(Tr("MainWindow", "Magnified image of pixels under the cursor "));
    MagBox->OnPaint = [this](TPaintBox* b) { MagBoxPaint(b); };

    Panel2 = new TPanel(this, TPanel::bvRaised, TPanel::bvRaised, 2, clBlack);
    Panel2->setGeometry(8, 121, 140, 100);
    Image1 = new TImage(Panel2);
    Image1->setGeometry(5, 6, 132, 87);

    Panel1 = new TPanel(this, TPanel::bvNone, TPanel::bvRaised, 1, WindowFace());
    Panel1->setGeometry(8, 225, 201, 113);
    GroupBox1 = new QGroupBox(Tr("MainWindow", " Zoom factor "), Panel1);
    GroupBox1->setGeometry(6, 8, 191, 90);
    Slider = new QSlider(Qt::Horizontal, GroupBox1);
    Slider->setGeometry(9, 16, 168, 33);
    Slider->setRange(1, 6);
    Slider->setPageStep(1);
    Slider->setSingleStep(1);
    Slider->setTickPosition(QSlider::TicksBelow);
    Slider->setTickInterval(1);
    Slider->setValue(4);
    const int lefts[6] = {12, 44, 76, 105, 130, 158};
    const char* captions[6] = {"2 x", "4 x", "6 x", "8 x", "10x", "12x"};
    for (int i = 0; i < 6; ++i) {
        SliderLabels[i] = new QLabel(captions[i], GroupBox1);
        SliderLabels[i]->move(lefts[i], 48);
        SliderLabels[i]->adjustSize();
    }
    cbSrediste = new QCheckBox(Tr("MainWindow", "Show crosshair"), Panel1);
    cbSrediste->setGeometry(14, 84, 109, 21);
    cbSrediste->setChecked(true);

    CoordsLbl = new QLabel("0000, 0000", this);
    CoordsLbl->setGeometry(514, 281, 50, 26);
    CoordsLbl->setWordWrap(true);
    CoordsLbl->setFont(PixelFont(11, false, true));
    CoordsLbl->setToolTip(Tr("MainWindow", "Mouse coordinates"));

    // The two labels of the info line are narrowed a little so the longest
    // line still fits the window at the given height.
    QFont infoFont = PixelFont(12, true);
    infoFont.setStretch(88);
    Label5 = new QLabel(Tr("MainWindow", "Delphi #"), this);
    Label5->setFont(infoFont);
    Label5->move(16, 381);
    Label5->adjustSize();
    LabelNetscapeColor = new QLabel(Tr("MainWindow", "Colors"), this);
    LabelNetscapeColor->setFont(infoFont);
    LabelNetscapeColor->setGeometry(kInfoLineReadout);
    // It changes with every new colour: filling its own background spares
    // the window painting the same area beneath it each time.
    LabelNetscapeColor->setAutoFillBackground(true);

    suiButton1 = new TPickButton(this);
    suiButton1->setGeometry(152, 344, 49, 33);
    suiButton1->setIcon(PickButtonGlyph());
    suiButton1->setIconSize(QSize(32, 32));
    suiButton1->setFlat(true);
    suiButton1->setToolTip(PickHint());
    connect(suiButton1, &QPushButton::clicked, this, [this] { suiButton1Click(); });
    suiButton1->OnMouseUp = [this](TPickButton*, Qt::MouseButton b) { suiButton1MouseUp(b); };

    // Opens the full-screen overlay; hidden, clicked by suiButton1. A hidden
    // button never sees a release of its own, so qvDeskPickerButton1MouseUp
    // has nothing to be bound to.
    qvDeskPickerButton1 = new TqvDeskPickerButton(this);
    qvDeskPickerButton1->setText(PickHint());
    qvDeskPickerButton1->setGeometry(208, 289, 97, 25);
    qvDeskPickerButton1->SetScreenHintFormat("RGB(%r, %g, %b)\rHex: %h");
    qvDeskPickerButton1->hide();

    PFSBtn = new QPushButton(Tr("MainWindow", "&Pick From Screen"), this);
    PFSBtn->setGeometry(194, 233, 99, 25);
    PFSBtn->hide();
    connect(PFSBtn, &QPushButton::clicked, this, [this] { PFSBtnClick(); });

    OptBtn = new QPushButton(Tr("MainWindow", "&Options..."), this);
    OptBtn->setGeometry(450, 169, 75, 25);
    OptBtn->hide();
    connect(OptBtn, &QPushButton::clicked, this, [this] { OptBtnClick(); });
}

void TMainForm::BuildPages()
{
    suiPageControl1 = new QTabWidget(this);
    suiPageControl1->setGeometry(224, 32, 289, 345);
    suiPageControl1->setStyleSheet(
        "QTabWidget::pane { border: 1px solid rgb(104,104,104); background: white; }");
    suiTabSheet1 = new QWidget;
    suiTabSheet2 = new QWidget;
    suiTabSheet1->setAutoFillBackground(true);
    suiTabSheet2->setAutoFillBackground(true);
    suiPageControl1->addTab(suiTabSheet1, Tr("MainWindow", "Circle"));
    suiPageControl1->addTab(suiTabSheet2, Tr("MainWindow", "Cube"));
    suiTabSheet1->setEnabled(false);
    suiPageControl1->setCurrentWidget(suiTabSheet2);

    const QString hintFormat = QString::fromUtf8(DefaultHintFormat.data(), int(DefaultHintFormat.size()));
    HSLRingPicker1 = new THSLRingPicker(suiTabSheet1);
    HSLRingPicker1->setGeometry(9, 21, 264, 268);
    HSLRingPicker1->SetShowHint(true);
    HSLRingPicker1->SetRingPickerHintFormat(hintFormat);
    HSLRingPicker1->SetSLPickerHintFormat(hintFormat);

    HexaColorPicker1 = new THexaColorPicker(suiTabSheet2);
    HexaColorPicker1->setGeometry(16, 8, 257, 305);
    HexaColorPicker1->SetIntensityText(Tr("MainWindow", "Intensity"));
    HexaColorPicker1->SetHintFormat(hintFormat);

    HColorPicker1 = new THColorPicker(suiTabSheet2);
    HColorPicker1->setGeometry(8, 293, 267, 22);
    HColorPicker1->SetShowHint(true);
    // The hue bar fills in only the hue, so it keeps a format of its own.
    HColorPicker1->SetHintFormat(Tr("MainWindow", "Hue: %h"));
}

void TMainForm::FormCreate()
{
    connect(qApp, &QGuiApplication::applicationStateChanged, this, [this](Qt::ApplicationState s) {
        if (s != Qt::ApplicationActive)
            AppDeactivate();
    });
    live_ = new TLiveSource(platform::Screen(), [this] { return platform::PortalWindowHandle(this); }, this);
    connect(live_, &TLiveSource::StateChanged, this, [this](TLiveSource::State state) { ShowLiveState(state); });
    connect(live_, &TLiveSource::CastRefused, this, [this](const QString& why) {
        // The line says what to do; its hint says why following did not start.
        if (!live_->Following())
            SetInfoHint(Capitalised(why));
    });
    pick_ = new TPickController(
        model_, *live_,
        [this](bool hold) {
            if (hold)
                grabMouse();
            else
                releaseMouse();
        },
        [this]() -> std::optional<TColor> {
            qvDeskPickerButton1->click();
            if (!qvDeskPickerButton1->Picked())
                return std::nullopt;
            // Averaged first, then taken as File > Read Colours says.
            const QPoint at = qvDeskPickerButton1->ReleasedAt();
            return space_->AsRead(at, TakenColour(qvDeskPickerButton1->Shown(), qvDeskPickerButton1->ShownOrigin(),
                                                  at, FSampleMethod));
        },
        this);
    connect(pick_, &TPickController::Began, this, [this](platform::PickOrigin how) { PickBegan(how); });
    connect(pick_, &TPickController::Captured, this, [this] { ShowPickCaption(); });
    connect(pick_, &TPickController::Settled, this, [this] { PickTmr->stop(); });
    connect(pick_, &TPickController::Ended, this, [this](const platform::PickOutcome& outcome) { PickEnded(outcome); });
    FScreenHeld = true;
    live_->Start();
    FSampleBitmap = QImage();

    // The stored method; anything unreadable, and any method this program
    // does not know, falls back to single-pixel sampling and is written back.
    FStoredMethod = settings::MethodAtStart();
    copy_ = new TCopyController(this);
    connect(copy_, &TCopyController::NotKept, this, [this] {
        QMessageBox::warning(this, QApplication::applicationName(),
                             Tr("MainWindow", "The copy format chosen is used, but it cannot be kept for the "
                                              "next start: the settings file cannot be written."));
    });
    CopyEachPickItem->setChecked(copy_->Choices().copyEachPick);
    BuildCopyAsMenu();
    connect(&model_, &TColourModel::Picked, copy_, [this](TColor colour) { copy_->PickTaken(colour); });
    connect(&model_, &TColourModel::Picked, this,
            [this](TColor colour, platform::PickOrigin how) { KeepPick(colour, how); });
    SizeSampleBitmap(FStoredMethod);
    if (!FSampleBitmap.isNull())
        FSampleBitmap.setPixel(0, 0, 0xFF000000u);
    FSampleMethod = FStoredMethod;
    FGradientBitmap = QImage(128, 1, QImage::Format_RGB32);
}

QString TMainForm::NoLiveSamplingText()
{
    return Tr("MainWindow", "No live sampling on this desktop: press the pick button and click a colour");
}

QString TMainForm::NoPickerText()
{
    return Tr("MainWindow", "No live sampling on this desktop, and it offers no colour picker to programs");
}

void TMainForm::InfoLineAsReadout()
{
    Label5->show();
    LabelNetscapeColor->setGeometry(kInfoLineReadout);
    SetInfoHint(QString());
}

void TMainForm::SetInfoHint(const QString& hint, bool pickNotKept)
{
    LabelNetscapeColor->setToolTip(hint.isEmpty() && !Label5->isHidden() ? readingHint_ : hint);
    hintSaysPickNotKept_ = pickNotKept;
}

void TMainForm::ShowReadingHint(const QString& hint)
{
    if (hint == readingHint_)
        return;
    // Only where the line shows readouts and has no hint of its own.
    const bool shown = !Label5->isHidden() && LabelNetscapeColor->toolTip() == readingHint_;
    readingHint_ = hint;
    if (shown)
        LabelNetscapeColor->setToolTip(hint);
}

void TMainForm::PickButtonReady()
{
    suiButton1->setEnabled(true);
    suiButton1->setToolTip(PickHint());
}

void TMainForm::SayInInfoLine(const QString& text)
{
    // Said across the whole line: the "Delphi #" before it would make a
    // readout of the words.
    Label5->hide();
    LabelNetscapeColor->setGeometry(16, 380, 494, 16);
    LabelNetscapeColor->setText(text);
    SetInfoHint(QString());
}

void TMainForm::ShowNothingRead(const QString& why, const QString& hint)
{
    // Nothing read means nothing shown: the swatch takes the window's own
    // colour (its white would read as a white sample), the zoom keeps its
    // black panel, and the info line says why; its hint says more, where
    // that does not fit on the line beside what to do about it.
    const QColor back = palette().color(QPalette::Window);
    MagPnl->SetColor(RGBColor(back.red(), back.green(), back.blue()));
    Image1->hide();
    SayInInfoLine(why);
    SetInfoHint(Capitalised(hint));
}

void TMainForm::EndOverlay()
{
    // An overlay still up has nothing true to show any more.
    if (TScreenForm* overlay = qvDeskPickerButton1->ScreenForm())
        overlay->close();
}

QString TMainForm::LiveStoppedText()
{
    return Tr("MainWindow", "Live sampling stopped: press the pick button to start it again");
}

QString TMainForm::LivePausedText()
{
    return Tr("MainWindow", "Live sampling paused: the desktop's latest picture cannot be read");
}

void TMainForm::ShowLiveState(TLiveSource::State state)
{
    switch (state) {
    case TLiveSource::State::Following:
        // Followed again after a stop, as at start: whatever pick press asked
        // for it (its mouse-up stops the sampler) ends no pick.
        PickTmr->start();
        InfoLineAsReadout();
        PickButtonReady();
        lastSampleDrawn_ = QImage();
        break;
    case TLiveSource::State::FindingPicker:
        ShowNothingRead(NoLiveSamplingText());
        // The pick goes through the desktop's own picker, once the desktop
        // has said it has one.
        suiButton1->setEnabled(false);
        suiButton1->setToolTip(Tr("MainWindow", "Asking the desktop for its colour picker..."));
        break;
    case TLiveSource::State::DesktopPicks:
        // Told first of all while nothing was read yet; after a screen cast
        // that could not deliver, what it showed goes.
        EndOverlay();
        ShowNothingRead(NoLiveSamplingText(), live_->WhyNoCast());
        PickButtonReady();
        break;
    case TLiveSource::State::NoPicker:
        EndOverlay();
        ShowNothingRead(NoPickerText(), live_->WhyNoCast());
        suiButton1->setEnabled(false);
        suiButton1->setToolTip(
            Tr("MainWindow", "Nothing to pick from: this desktop lets no program read the screen, and %1")
                .arg(live_->Reason()));
        break;
    case TLiveSource::State::Stopped:
        EndOverlay();
        ShowNothingRead(LiveStoppedText(), live_->Reason());
        suiButton1->setEnabled(true);
        suiButton1->setToolTip(Tr("MainWindow", "Start following the pointer again"));
        break;
    case TLiveSource::State::Paused:
        // Nothing shown that was not read; following again by itself.
        ShowNothingRead(LivePausedText(), live_->Reason());
        suiButton1->setEnabled(live_->HasDesktopPicker());
        break;
    }
}

void TMainForm::FormClose()
{
    // Stop both ticks first: they use what is released here.
    PickTmr->stop();
    Timer1->stop();
    FScreenHeld = false;
    FSampleBitmap = QImage();
    FGradientBitmap = QImage();
    closed_ = true;
    if (live_)
        live_->Close();
}

void TMainForm::changeEvent(QEvent* e)
{
    // A colour scheme changed while the program runs: the zoom factor's
    // panel keeps blending with the window.
    if (e->type() == QEvent::PaletteChange && Panel1)
        Panel1->SetColor(WindowFace());
    QWidget::changeEvent(e);
}

TColor TMainForm::WindowFace() const
{
    const QColor face = palette().color(QPalette::Window);
    return RGBColor(face.red(), face.green(), face.blue());
}

void TMainForm::closeEvent(QCloseEvent* e)
{
    // In a Wayland session the overlay is not modal, and the desktop may
    // close the window while a pick is under way: the pick ends with it.
    if (TScreenForm* overlay = qvDeskPickerButton1->ScreenForm())
        overlay->close();
    FormClose();
    QWidget::closeEvent(e);
}

void TMainForm::SizeSampleBitmap(SamplingMethod method)
{
    const int w = BlockSize(method);
    if (w != FSampleBitmap.width() || w != FSampleBitmap.height()) {
        QImage next(w, w, QImage::Format_RGB32);
        next.fill(0xFF000000u);
        FSampleBitmap = next;
    }
}

bool TMainForm::Picking() const { return model_.PickUnderWay(); }

TColor TMainForm::EditorColor() const { return model_.Editor(); }

void TMainForm::SetEditorColour(TColor c) { model_.SetEditor(c); }

void TMainForm::mousePressEvent(QMouseEvent* e)
{
    QWidget::mousePressEvent(e);
    if (e->button() == Qt::LeftButton || e->button() == Qt::RightButton)
        WMButtonDown();
}

// A left or right press that reaches the window (it holds the mouse while
// picking) ends the capture-based pick.
void TMainForm::WMButtonDown()
{
    if (pick_->WindowPressed())
        QMetaObject::invokeMethod(this, [this] { activateWindow(); }, Qt::QueuedConnection);
}

void TMainForm::AppDeactivate() { pick_->Deactivated(); }

// ---- RGB editor ------------------------------------------------------------

void TMainForm::TrackChange(QObject* Sender)
{
    // A track moved by hand (or by its field, or its keys) sets its channel.
    model_.SetEditorChannel(Tag(Sender), static_cast<QSlider*>(Sender)->value());
}

void TMainForm::ShowEditor(int channel)
{
    QSlider* track = channel == 1 ? TrackR : channel == 2 ? TrackG : TrackB;
    {
        // Already there when the track itself was moved.
        const QSignalBlocker quiet(track);
        track->setValue(model_.EditorChannel(channel));
    }
    const TColor c = EditorColor();
    ColourPnl->SetBrushColor(c);
    ColourPnl->FillClient();
    // On a true-colour display the nearest solid colour is the colour itself.
    SolidColPnl->SetBrushColor(c);
    SolidColPnl->FillClient();
    for (int other = 1; other <= 3; ++other)
        if (other != channel)
            DrawGradientBar(other);
    TUpDown* upDown = channel == 1 ? UpDownR : channel == 2 ? UpDownG : UpDownB;
    upDown->SetPosition(model_.EditorChannel(channel));
    SetTextIfChanged(HexOutEdit, QString::fromStdString(model_.CopyText(TColourModel::Copy::Html)));
    SetTextIfChanged(DecOutEdit, QString::number(c));
}

void TMainForm::ColEditChange(QObject* Sender)
{
    // The up-down reads its position from the edit; the track clamps it.
    auto position = [](TUpDown* u) { return int(std::int16_t(u->Position())); };
    switch (Tag(Sender)) {
    case 0: model_.SetEditorChannel(1, position(UpDownR)); break;
    case 1: model_.SetEditorChannel(2, position(UpDownG)); break;
    case 2: model_.SetEditorChannel(3, position(UpDownB)); break;
    default: break;
    }
}

void TMainForm::OutBoxPaint(TPaintBox* Sender) { DrawGradientBar(Tag(Sender)); }

void TMainForm::DrawGradientBar(int channel)
{
    TPaintBox* box = channel == 1 ? RedBox : channel == 2 ? GreenBox : channel == 3 ? BlueBox : nullptr;
    if (!box || FGradientBitmap.isNull())
        return;
    ++gradientDraws_[channel];
    const int r = model_.EditorChannel(1), g = model_.EditorChannel(2), b = model_.EditorChannel(3);
    auto* line = reinterpret_cast<QRgb*>(FGradientBitmap.scanLine(0));
    for (int j = 0; j < 128; ++j) {
        const int v = 2 * j;
        line[j] = channel == 1 ? qRgb(v, g, b) : channel == 2 ? qRgb(r, v, b) : qRgb(r, g, v);
    }
    QImage& canvas = box->Canvas();
    for (int y = 0; y < 7 && y < canvas.height(); ++y)
        std::copy(line, line + std::min(128, canvas.width()), reinterpret_cast<QRgb*>(canvas.scanLine(y)));
    box->CanvasChanged();
}

void TMainForm::ColourPnlPaint(TPaintBox* Sender)
{
    Sender->SetBrushColor(space_->ShownAs(Sender, EditorColor()));
    Sender->FillClient();
}

void TMainForm::SolidColPnlPaint(TPaintBox* Sender)
{
    Sender->SetBrushColor(space_->ShownAs(Sender, EditorColor()));
    Sender->FillClient();
}

void TMainForm::SolidColPnlDblClick(TPaintBox*)
{
    // On a true-colour display the nearest solid colour is the editor's own.
    SetEditorColour(EditorColor());
}

// ---- Sampler -----------------------------------------------------------------

void TMainForm::StretchSample(int width, int height)
{
    // Shown until the magnifier next repaints; skip the repaint when the
    // block has not changed since it was last drawn.
    if (FSampleBitmap == lastSampleDrawn_)
        return;
    lastSampleDrawn_ = FSampleBitmap.copy();
    QPainter p(&MagBox->Canvas());
    p.drawImage(QRect(0, 0, width, height), FSampleBitmap);
    p.end();
    MagBox->CanvasChanged();
}

void TMainForm::PickTmrTimer()
{
    if (!FScreenHeld)
        return;
    live_->Tick();
    if (!live_->Following())
        return;
    // The pointer and the block under it are read together: one round trip
    // to the window system while the pointer stays still.
    const int n = BlockSize(FSampleMethod);
    TColor block[25];
    const QPoint pos = live_->PointerAndBlock(n, block);
    const int X = pos.x(), Y = pos.y();
    // The carriage return between X and Y starts the second line.
    SetTextIfChanged(CoordsLbl, platform::TooltipText(CoordsText(X, Y)));

    TColor S, P;
    if (n == 1) {
        S = P = block[0];
    } else {
        S = AverageBlock(block, n * n);
        for (int y = 0; y < n; ++y)
            for (int x = 0; x < n; ++x)
                FSampleBitmap.setPixel(x, y, 0xFF000000u | PixelFromColor(block[y * n + x]));
        StretchSample(48, 100);
        P = block[(n / 2) * n + n / 2];
    }
    // The swatch shows the pixel as the screen holds it, whatever it is read as.
    const TColor shownP = P;
    if (space_->Space() != ReadingSpace::Screen) {
        // The block is averaged first, then turned into what was chosen.
        S = space_->AsRead(pos, S);
        P = n == 1 ? S : space_->AsRead(pos, P);
        ShowReadingHint(space_->Hint(pos));
    }
    pick_->Follow(S);
    MagPnl->SetColor(shownP);
    if (!FSampleBitmap.isNull())
        FSampleBitmap.setPixel(0, 0, 0xFF000000u | PixelFromColor(shownP));
    model_.SetSample(P, TColourModel::Origin::Live);
}

void TMainForm::MagBoxPaint(TPaintBox* Sender)
{
    const int h = FSampleMethod == SamplingMethod::Average3x3 ? 92 : 100;
    if (FSampleBitmap.isNull() || !live_->Following())
        return;
    QPainter p(&Sender->Canvas());
    p.drawImage(QRect(0, 0, 48, h), FSampleBitmap);
    // The canvas no longer shows the tick's stretch: the next tick draws it
    // again even when the block has not changed.
    lastSampleDrawn_ = QImage();
}

void TMainForm::ShowReadouts()
{
    const TColor P = model_.Sample();
    FColorName = ColorNameFor(P);
    SetTextIfChanged(LabelNetscapeColor, QString::fromStdString(InfoLine(P, FColorName, QLocale())));
    SetTextIfChanged(Edit1, QString::fromStdString(model_.CopyText(TColourModel::Copy::Delphi)));
    SetTextIfChanged(Edit2, QString::fromStdString(model_.CopyText(TColourModel::Copy::RedGreenBlue)));
    HandColourToPickers(P);
}

void TMainForm::HandColourToPickers(TColor P)
{
    HSLRingPicker1->SetSelectedColor(P);
    HexaColorPicker1->SetSelectedColor(P);
    HColorPicker1->SetSelectedColor(P);
}

// ---- Pick mode -----------------------------------------------------------------

void TMainForm::suiButton1Click() { pick_->Press(suiButton1->InMouseRelease()); }

void TMainForm::suiButton1MouseUp(Qt::MouseButton) { pick_->ButtonReleased(); }

void TMainForm::qvDeskPickerButton1MouseUp(Qt::MouseButton button) { suiButton1MouseUp(button); }

void TMainForm::PFSBtnClick() { pick_->Capture(); }

void TMainForm::ShowPickMode()
{
    // The hidden button's enabled state shows whether the window holds the
    // mouse for a pick.
    PFSBtn->setEnabled(!model_.PickUnderWay());
}

void TMainForm::ShowPickCaption()
{
    setWindowTitle(Tr("MainWindow", "Picking %1").arg(Tr("MainWindow", PickCaptionText(FStoredMethod))));
}

// ---- A pick's beginning and end ---------------------------------------------------

void TMainForm::PickBegan(platform::PickOrigin how)
{
    if (how != platform::PickOrigin::Desktop) {
        PickTmr->start();
        return;
    }
    suiButton1->setEnabled(false);
    ShowPickCaption();
}

void TMainForm::PickEnded(const platform::PickOutcome& outcome)
{
    // The overlay's picks have shown all they take, tick by tick.
    if (closed_ || outcome.origin != platform::PickOrigin::Desktop)
        return;
    suiButton1->setEnabled(true);
    switch (outcome.kind) {
    case platform::PickOutcome::Kind::Picked:
        ShowAsPicked(outcome.colour, TColourModel::Origin::Picked);
        break;
    case platform::PickOutcome::Kind::Cancelled:
        break;
    case platform::PickOutcome::Kind::Failed:
        SayInInfoLine(Tr("MainWindow", "The desktop's colour picker gave no colour: %1").arg(outcome.message));
        break;
    }
}

void TMainForm::ShowAsPicked(TColor P, TColourModel::Origin origin)
{
    // As a pick's mouse-up ends it: the sampler stops, so what was picked
    // stays shown (the pointer's next tick would replace it). Then as a
    // pick's last tick takes it: the editor one channel after the other,
    // then the swatch, readouts and pickers.
    PickTmr->stop();
    SetEditorColour(P);
    MagPnl->SetColor(space_->ShownAs(MagPnl, P));
    // Where the window follows the pointer, the magnifier draws the last
    // block read over the swatch: it shows the picked colour instead.
    if (!FSampleBitmap.isNull()) {
        FSampleBitmap.fill(0xFF000000u | PixelFromColor(space_->ShownAs(MagBox, P)));
        lastSampleDrawn_ = QImage();
        MagBox->update();
    }
    InfoLineAsReadout();
    model_.SetSample(P, origin);
}

// ---- History ----------------------------------------------------------------------

void TMainForm::KeepPick(TColor colour, platform::PickOrigin how)
{
    const history::Result kept = history::Add(colour, how);
    // The info line is the live readout, soon written over: why the pick is
    // not kept stays in its hint, and on the History window's status line.
    if (!kept)
        SetInfoHint(Capitalised(kept.message), true);
    else if (hintSaysPickNotKept_)
        SetInfoHint(QString());
    pickNotKept_ = kept ? QString() : kept.message;
    if (HistoryWin)
        HistoryWin->PickKept(kept);
}

void TMainForm::HistoryItemClick()
{
    if (!HistoryWin) {
        HistoryWin = new THistoryWindow(model_, *copy_, this);
        HistoryWin->ShownAs = [this](const QWidget* shownOn, TColor c) { return space_->ShownAs(shownOn, c); };
        // Chosen again, a pick is shown as it was picked, but not kept again.
        HistoryWin->OnChoose = [this](THistoryWindow*, TColor colour) {
            ShowAsPicked(colour, TColourModel::Origin::History);
        };
        if (!pickNotKept_.isEmpty())
            HistoryWin->PickKept({false, pickNotKept_});
    }
    HistoryWin->show();
    HistoryWin->raise();
    HistoryWin->activateWindow();
}

void TMainForm::PalettesItemClick()
{
    if (!PaletteWin) {
        PaletteWin = new TPaletteWindow(model_, *copy_, this);
        PaletteWin->ShownAs = [this](const QWidget* shownOn, TColor c) { return space_->ShownAs(shownOn, c); };
        // A colour chosen from a palette is shown as a pick chosen again
        // from the history is: as picked, and not kept as a new pick.
        PaletteWin->OnChoose = [this](TPaletteWindow*, TColor colour) {
            ShowAsPicked(colour, TColourModel::Origin::History);
        };
    }
    PaletteWin->show();
    PaletteWin->raise();
    PaletteWin->activateWindow();
}

// ---- Zoom ------------------------------------------------------------------------

void TMainForm::Timer1Timer()
{
    if (!FScreenHeld)
        return;
    // This tick runs all the time (the sampler's stops after a pick): it is
    // the one that notices the desktop ending live sampling.
    live_->Tick();
    // A desktop may send the first picture of a new cast only once something
    // on the screen changes (GNOME does): while a cast the user agreed to
    // shows nothing, the window's own repaint is such a change.
    if (!live_->Following() && live_->RepaintForFirstPicture(timing::kTick))
        update();
    if (!live_->Following() || isMinimized())
        return;
    const QPoint pos = live_->Pointer();
    // A native Wayland window does not know where it stands on the desktop,
    // but it does know when the pointer is over it.
    const bool overThisWindow = NativeWaylandWindows() ? underMouse() : platform::ToPhysical(frameGeometry()).contains(pos);
    if (overThisWindow) {
        if (Image1->isVisible())
            Image1->hide();
        return;
    }
    if (Image1->isHidden())
        Image1->show();
    const QSize size = Image1->size();
    // The enlarged patch stays on the monitor the pointer is on.
    const QRect monitor = platform::MonitorAt(live_->Monitors(), pos);
    const ZoomGeometry z = ComputeZoom(pos, Slider->value(), size, monitor);
    zoomSource_ = z.source;
    crosshair_ = z.crosshair;
    QImage source = live_->Grab(z.source);
    QImage& picture = Image1->Picture();
    const bool crosshair = cbSrediste->isChecked();
    // A still pointer over a still screen gives the same picture: keep it
    // and spare the enlargement and the repaint.
    const bool same = picture.size() == size && z.source == zoomDrawnSource_ && crosshair == zoomDrawnCrosshair_
                      && (!crosshair || z.crosshair == zoomDrawnCentre_) && source == zoomDrawnFrom_;
    if (!same) {
        if (picture.size() != size)
            picture = QImage(size, QImage::Format_RGB32);
        StretchNearest(source, picture);
        if (crosshair)
            DrawCrosshair(picture, z);
        zoomDrawnFrom_ = source.copy();
        zoomDrawnSource_ = z.source;
        zoomDrawnCrosshair_ = crosshair;
        zoomDrawnCentre_ = z.crosshair;
        Image1->PictureChanged();
    }
    // A modal window opened from inside this pump (the pick overlay, a
    // dialog) must not stop the zoom: a timer does not fire again while its
    // own tick is running, so it is armed afresh first.
    Timer1->start();
    QCoreApplication::processEvents();
}

// ---- Options, menu -----------------------------------------------------------------

void TMainForm::OptBtnClick()
{
    if (!optForm_)
        return;
    optForm_->SetCurrentMethod(FSampleMethod);
    if (optForm_->exec() != QDialog::Accepted)
        return;
    FStoredMethod = MethodFromStored(optForm_->SelectedMethod()).value_or(SamplingMethod::SinglePixel);
    if (!settings::SetMethod(FStoredMethod)) {
        QMessageBox::critical(this, QApplication::applicationName(),
                              Tr("MainWindow", "Failed to set data for '%1'").arg(QLatin1String(kMethodValue)));
        return;
    }
    SizeSampleBitmap(FStoredMethod);
    FSampleMethod = FStoredMethod;
    lastSampleDrawn_ = QImage();
}

void TMainForm::CustomItem2Click() { QCoreApplication::exit(0); }

void TMainForm::CopyText(TColourModel::Copy which, QLineEdit* shownIn)
{
    // The field that shows the text selects it, as a copy from it would;
    // the text is the model's, trailing blanks included, also when empty.
    shownIn->selectAll();
    TCopyController::Put(model_.CopyText(which));
}

void TMainForm::CustomItem4Click() { CopyText(TColourModel::Copy::Html, HexOutEdit); }
void TMainForm::CustomItem5Click() { CopyText(TColourModel::Copy::Delphi, Edit1); }
void TMainForm::CustomItem6Click() { CopyText(TColourModel::Copy::RedGreenBlue, Edit2); }

// ---- Copy As -------------------------------------------------------------------------

void TMainForm::BuildCopyAsMenu()
{
    // Each item shows what it would copy now: the editor's colour, as the
    // HTML field shows it.
    copy_->FillMenu(CopyAsMenu, EditorColor(), [this](const std::string& format, const ColorWriter&) {
        CopyAsItemClick(format);
    });
    CopyAsMenu->addSeparator();
    CustomFormatItem = CopyAsMenu->addAction(Tr("MainWindow", "Custom Format..."));
    connect(CustomFormatItem, &QAction::triggered, this, [this] { CustomFormatItemClick(); });
}

void TMainForm::CopyAsMenuShow() { BuildCopyAsMenu(); }

void TMainForm::CopyAsItemClick(const std::string& format)
{
    const auto writer = ColorWriter::Parse(format);
    if (!writer)
        return;
    TCopyController::Put(writer.value().Write(EditorColor()));
    copy_->Choose(format);
}

void TMainForm::CustomFormatItemClick()
{
    TCustomFormatDialog dialog(EditorColor(), QString::fromStdString(copy_->Choices().custom), this);
    if (dialog.exec() != QDialog::Accepted)
        return;
    const std::string format = dialog.Template().toStdString();
    copy_->MakeCustom(format);
    BuildCopyAsMenu();
    if (const auto writer = ColorWriter::Parse(format))
        TCopyController::Put(writer.value().Write(EditorColor()));
}

void TMainForm::CopyEachPickItemClick(bool checked) { copy_->SetCopyEachPick(checked); }

void TMainForm::CustomItem7Click()
{
    if (aboutBox_)
        aboutBox_->exec();
}

const CopyChoices& TMainForm::Copying() const { return copy_->Choices(); }
