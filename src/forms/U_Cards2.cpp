/*
 * Builds the main window from design tables and links its controls to the trainer, which holds the
 * hand, the filters and the score. Clicks and keys go through small handlers into FTrainer; it
 * answers through the TrainerView overrides, which read the new values back and put them into
 * labels, grid and cards. The constructor must create the controls before connecting them, and the
 * cards come only with FormShow, at the first showing. Two client sizes share one set of controls:
 * shrinking crops the window to its upper left part and shows two extra labels there.
 */
#include "forms/U_Cards2.h"

#include "cards/UCardComponentV2.h"
#include "forms/About.h"
#include "forms/ApplicationTitle.h"
#include "forms/Table.h"
#include "forms/VersionCheck.h"
#include "platform/Colors.h"
#include "platform/HttpClient.h"
#include "platform/JpegImage.h"
#include "platform/KeyCodes.h"
#include "platform/PictureResources.h"
#include "platform/ScreenPlacement.h"
#include "platform/TBitBtn.h"
#include "platform/TImage.h"
#include "platform/TPCheck.h"
#include "platform/WebAddress.h"

#include <QAction>
#include <QApplication>
#include <QComboBox>
#include <QFontDatabase>
#include <QKeyEvent>
#include <QLabel>
#include <QLayout>
#include <QMenuBar>
#include <QMessageBox>
#include <QPushButton>

#include <optional>

namespace tarvik {

namespace {

// Pictures of the window, compiled in.
constexpr char kBackgroundPicture[] = ":/window/Background.jpg";
constexpr char kWindowPictures[] = ":/window";

// The name goes without folder or extension; both are added here, so "ShrinkBtn" stands for the
// .png of that name under kWindowPictures.
QImage WindowPicture(const char *name)
{
    return LoadPictureResource(QString::fromLatin1(kWindowPictures), QString::fromLatin1(name),
                               QStringLiteral(".png"));
}

constexpr TColor kShrinkStripColor = 0x7FFF85;
constexpr TColor kErrorTableColor = 0x99FF99;

// Every font is "MS Sans Serif" at a pixel height. Where that face is missing,
// Liberation Sans (metrics of the common Windows sans-serif) keeps the texts
// inside their fixed boxes; wider faces wrap "Last Group " in its 91 pixels.
QString SansFamily()
{
    // The font system answers any family name with some face, so ask for
    // the ones that are really installed.
    static const QString family = [] {
        // Runs once, at the first font request, and the result is kept for the life of the
        // program. QFontDatabase needs the application object, so no font may be asked for before
        // that exists.
        const QStringList installed = QFontDatabase::families();
        for (const char *name : {"MS Sans Serif", "Liberation Sans", "Arimo", "Arial"}) {
            if (installed.contains(QString::fromLatin1(name)))
                return QString::fromLatin1(name);
        }
        // With none of the four installed the family stays empty, and the SansSerif style hint in
        // SansFont guides the choice of face.
        return QString();
    }();
    return family;
}

// The size is in pixels, not points, because the boxes in the tables below are in pixels too; a
// point size would grow with the screen's DPI and outgrow them.
QFont SansFont(int pixels, bool bold)
{
    QFont font(SansFamily());
    font.setStyleHint(QFont::SansSerif);
    font.setPixelSize(pixels);
    font.setBold(bold);
    return font;
}

// Changes the text role alone and keeps the rest of the widget's palette. OutputChanged calls this
// again on live labels, so a background colour set at creation has to survive it.
void SetTextColor(QWidget *widget, TColor color)
{
    QPalette palette = widget->palette();
    palette.setColor(QPalette::WindowText, ToQColor(color));
    widget->setPalette(palette);
}

// The design of the labels, in stacking order (later ones lie over earlier
// ones). A size of 0 x 0 means sized to the text.
struct LabelDesign {
    // A pointer to the member that receives the label. The loop in CreateControls stores through
    // it, so a new row needs a matching field in TForm1 and no further code there.
    QLabel *TForm1::*field;
    const char *name;
    QRect geometry;
    const char *text;
    int pixels;
    bool bold;
    TColor color;
    // Empty means no background of its own: the painted picture shows through behind the text.
    std::optional<TColor> opaqueColor;
    Qt::Alignment alignment;
    bool wordWrap;
    bool visible;
};

constexpr Qt::Alignment kTopLeft = Qt::AlignLeft | Qt::AlignTop;
constexpr Qt::Alignment kTopCentre = Qt::AlignHCenter | Qt::AlignTop;

const LabelDesign kLabels[] = {
    {&TForm1::ShrinkLGLabel, "ShrinkLGLabel", {16, 160, 265, 33}, "Last Group", 16, true, clWindowText,
     kShrinkStripColor, kTopCentre, true, false},
    {&TForm1::GroupLabel, "GroupLabel", {416, 118, 0, 0}, "", 24, true, clWindowText, {}, kTopLeft, false, true},
    {&TForm1::RightAnswers, "RightAnswers", {416, 160, 0, 0}, "0", 19, true, clGreen, {}, kTopLeft, false, true},
    {&TForm1::WrongAnswers, "WrongAnswers", {416, 184, 0, 0}, "0", 19, true, clRed, {}, kTopLeft, false, true},
    {&TForm1::LastGrpLbl, "LastGrpLbl", {307, 120, 91, 20}, "Last Group", 16, true, clWindowText, {},
     kTopCentre, true, true},
    {&TForm1::Label3, "Label3", {312, 224, 0, 0}, "Success: ", 16, true, clWindowText, {}, kTopLeft, false, true},
    {&TForm1::SuccessLabel, "SuccessLabel", {416, 224, 0, 0}, "0%", 16, false, clWindowText, {}, kTopLeft, false,
     true},
    {&TForm1::Label5, "Label5", {312, 160, 0, 0}, "Right", 16, true, clWindowText, {}, kTopLeft, false, true},
    {&TForm1::Label6, "Label6", {312, 184, 0, 0}, "Wrong", 16, true, clWindowText, {}, kTopLeft, false, true},
    {&TForm1::Label4, "Label4", {184, 336, 0, 0}, "Force Card", 16, false, clWindowText, {}, kTopLeft, false, true},
    {&TForm1::Label1, "Label1", {184, 368, 0, 0}, "Card Packs", 16, false, clWindowText, {}, kTopLeft, false, true},
    // The link area Image2 lies here.
    {&TForm1::ShrinkLG, "ShrinkLG", {208, 158, 0, 0}, "", 24, true, clWindowText, {}, kTopLeft, false, false},
    {&TForm1::TutorLabel, "TutorLabel", {472, 320, 217, 73},
     "Click on the group's number to which the preflop hand belongs.", 19, true, clRed, clWhite, kTopLeft, true,
     true},
};

// The answer buttons, "Check Group" and "Reset", in tab order.
struct ButtonDesign {
    QPushButton *TForm1::*field;
    const char *name;
    const char *caption;
    QRect geometry;
};

// The captions of the digit buttons are data as well as text: NumButtonClick turns them into the
// answer. Names and digits are one apart, so Button2 answers 1 and Button9 answers 8.
const ButtonDesign kButtons[] = {
    {&TForm1::Button2, "Button2", "1", {80, 192, 41, 25}},
    {&TForm1::Button3, "Button3", "2", {136, 192, 41, 25}},
    {&TForm1::Button4, "Button4", "3", {192, 192, 41, 25}},
    {&TForm1::Button5, "Button5", "4", {248, 192, 41, 25}},
    {&TForm1::Button6, "Button6", "5", {80, 224, 41, 25}},
    {&TForm1::Button7, "Button7", "6", {136, 224, 41, 25}},
    {&TForm1::Button8, "Button8", "7", {192, 224, 41, 25}},
    {&TForm1::Button9, "Button9", "8", {248, 224, 41, 25}},
    {&TForm1::ZeroButton, "ZeroButton", "0", {8, 192, 57, 57}},
    {&TForm1::Button10, "Button10", "Check Group", {304, 64, 145, 25}},
    {&TForm1::ResetButton, "ResetButton", "Reset", {304, 32, 145, 25}},
};

struct CheckDesign {
    TPCheck *TForm1::*field;
    const char *name;
    const char *caption;
    QRect geometry;
    bool checked;
};

// The start states go only to the boxes; nothing here passes them to the trainer before a click.
// The trainer's own starting filters have to agree with this column.
const CheckDesign kChecks[] = {
    {&TForm1::DisableZero, "DisableZero", "Discard Group 0", {40, 320, 153, 19}, false},
    {&TForm1::PairsOnly, "PairsOnly", "Pairs Only", {40, 344, 153, 19}, true},
    {&TForm1::SuitedOnly, "SuitedOnly", "Suited Only", {40, 368, 137, 19}, false},
};

// The position in the list is the value handed to SetForceCard: "None" is 0, "Ace" 1, "Ten" 10 and
// "King" 13. Reordering or inserting items changes what the trainer receives.
const QStringList kForceCardItems = {"None", "Ace", "2", "3", "4", "5", "6", "7",
                                     "8", "9", "Ten", "Jack", "Queen", "King"};
// Here too the position is the value, from 0 for "None" to 4 for "Number Cards", and goes to
// SetCardPacks.
const QStringList kCardPacksItems = {"None", "Aces and Kings", "Queens and Jacks", "Picture Cards",
                                     "Number Cards"};

} // namespace

TForm1::TForm1(QWidget *parent)
    : QMainWindow(parent)
    , FTrainer(this)
    , m_versionCheckAddress(HomePageUrl())
{
    setObjectName(QStringLiteral("Form1"));
    setWindowTitle(QString::fromLatin1(ApplicationTitle));
    // A single border: no resizing and no maximise button.
    setWindowFlags(Qt::Window | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowSystemMenuHint |
                   Qt::WindowMinimizeButtonHint | Qt::WindowCloseButtonHint);

    m_client = new QWidget(this);
    m_client->setObjectName(QStringLiteral("ClientArea"));
    m_client->setFont(SansFont(16, false));
    m_client->setAutoFillBackground(true);
    QPalette palette = m_client->palette();
    palette.setColor(QPalette::Window, ToQColor(clBtnFace));
    m_client->setPalette(palette);
    setCentralWidget(m_client);
    // Ties the window to the size its contents ask for. SetClientSize therefore only has to fix
    // the size of m_client, and menu bar and frame are added around it.
    layout()->setSizeConstraint(QLayout::SetFixedSize);

    CreateControls();
    CreateMenu();
    ConnectHandlers();

    // Must exist before FormShow runs, since CheckNewerVersion dereferences it.
    NMHTTP1 = new TNMHTTP(this);
    NMHTTP1->setObjectName(QStringLiteral("NMHTTP1"));

    FormCreate();
}

TForm1::~TForm1()
{
    // The controls go before the trainer; nothing may report to a half-gone window.
    FTrainer.SetView(nullptr);
}

void TForm1::CreateControls()
{
    // Siblings stack in order of creation, so the background comes first and everything made later
    // lies over it.
    Image1 = new TImage(m_client);
    Image1->setObjectName(QStringLiteral("Image1"));
    Image1->SetAutoSize(true);
    Image1->SetPicture(LoadJpegResource(QString::fromLatin1(kBackgroundPicture)));
    Image1->move(0, 0);

    for (const LabelDesign &design : kLabels) {
        auto *label = new QLabel(QString::fromLatin1(design.text), m_client);
        label->setObjectName(QString::fromLatin1(design.name));
        label->setFont(SansFont(design.pixels, design.bold));
        label->setTextFormat(Qt::PlainText);
        SetTextColor(label, design.color);
        label->setAlignment(design.alignment);
        label->setWordWrap(design.wordWrap);
        if (design.opaqueColor) {
            label->setAutoFillBackground(true);
            // Read afresh from the label, so that the text colour set a few steps earlier is kept.
            QPalette palette = label->palette();
            palette.setColor(QPalette::Window, ToQColor(*design.opaqueColor));
            label->setPalette(palette);
        }
        label->move(design.geometry.topLeft());
        // Fixing the size makes minimum and maximum equal, and OutputChanged tests just that to
        // tell the two kinds apart. LastGrpLbl keeps its 91 x 20 box, while SuccessLabel, given as
        // 0 x 0, widens when "0%" becomes a longer text.
        if (design.geometry.width() > 0)
            label->setFixedSize(design.geometry.size());
        else
            label->adjustSize();
        label->setVisible(design.visible);
        this->*design.field = label;
    }

    Image2 = new TImage(m_client);
    Image2->setObjectName(QStringLiteral("Image2"));
    Image2->setGeometry(472, 392, 217, 41);
    Image2->setCursor(Qt::PointingHandCursor);
    // Puts the link area back at its place in the design order: above the labels listed before
    // ShrinkLG, below ShrinkLG and TutorLabel. It needs the labels to exist, so it follows the
    // loop.
    Image2->stackUnder(ShrinkLG);

    // Windowed controls lie over every windowless one, the cards included.
    Button1 = new QPushButton(QStringLiteral("Button1"), m_client);
    Button1->setObjectName(QStringLiteral("Button1"));
    Button1->setGeometry(128, 16, 75, 33);
    Button1->setFocusPolicy(Qt::NoFocus);
    Button1->hide();
    // The first windowed control made is the lowest of them, and a hidden widget still holds its
    // place in the stack. PlaceCard slides the cards in right beneath it; a windowed control
    // created before this one could end up covered by a card.
    m_lowestWindowedControl = Button1;

    const QFont buttonFont = SansFont(16, true);
    for (const ButtonDesign &design : kButtons) {
        auto *button = new QPushButton(QString::fromLatin1(design.caption), m_client);
        button->setObjectName(QString::fromLatin1(design.name));
        button->setFont(buttonFont);
        button->setGeometry(design.geometry);
        // Enter clicks a focused button as Space does.
        button->setAutoDefault(true);
        // Only the buttons of this table are watched, so digits from the keypad count as answers
        // while one of them has the focus, but not while a list or check box has it.
        button->installEventFilter(this);
        this->*design.field = button;
    }

    auto makeList = [this](const char *name, QRect geometry, const QStringList &items) {
        auto *list = new QComboBox(m_client);
        list->setObjectName(QString::fromLatin1(name));
        list->addItems(items);
        // QComboBox shows ten rows by default; this opens all 14 entries of ForceCard without
        // scrolling.
        list->setMaxVisibleItems(items.size());
        list->setGeometry(geometry);
        return list;
    };
    ForceCard = makeList("ForceCard", {272, 328, 145, 28}, kForceCardItems);
    CardPacks = makeList("CardPacks", {272, 360, 145, 28}, kCardPacksItems);

    // Hidden and out of the focus chain, yet connected like the others, so a click() from the
    // program still reaches its handler.
    ErrTableBtn = new QPushButton(QStringLiteral("ErrTableBtn"), m_client);
    ErrTableBtn->setObjectName(QStringLiteral("ErrTableBtn"));
    ErrTableBtn->setGeometry(128, 64, 75, 25);
    ErrTableBtn->setFocusPolicy(Qt::NoFocus);
    ErrTableBtn->hide();

    StringGrid1 = new TEmiStringGrid(m_client);
    StringGrid1->setObjectName(QStringLiteral("StringGrid1"));
    StringGrid1->SetColCount(3);
    // Ten rows are one row of titles and nine for errors. Row 0 is the fixed one, which is why
    // OutputChanged writes one row further down.
    StringGrid1->SetRowCount(10);
    StringGrid1->SetFixedRows(1);
    StringGrid1->SetFixedCols(0);
    StringGrid1->SetDefaultColWidth(64);
    StringGrid1->SetDefaultRowHeight(24);
    StringGrid1->SetGridLineWidth(1);
    StringGrid1->SetOptions(TGridOptions(goFixedVertLine) | goFixedHorzLine | goHorzLine | goRangeSelect);
    StringGrid1->SetColTitles({QStringLiteral("Hand"), QStringLiteral("Sol"), QStringLiteral("Err")});
    StringGrid1->SetFixedColor(clGreen);
    StringGrid1->setFont(SansFont(19, true));
    StringGrid1->SetFontColor(clWindowText);
    StringGrid1->SetDefaultCellsAlignment(caCenter);
    StringGrid1->SetDefaultMultiLineCells(false);
    StringGrid1->setGeometry(472, 32, 209, 275);

    for (const CheckDesign &design : kChecks) {
        auto *check = new TPCheck(m_client);
        check->setObjectName(QString::fromLatin1(design.name));
        check->SetCaption(QString::fromLatin1(design.caption));
        check->SetChecked(design.checked);
        check->SetTransparent(true);
        check->SetPlayMusic(false);
        check->setGeometry(design.geometry);
        this->*design.field = check;
    }

    ShrinkBtn = new TBitBtn(m_client);
    ShrinkBtn->setObjectName(QStringLiteral("ShrinkBtn"));
    ShrinkBtn->SetGlyph(WindowPicture("ShrinkBtn"));
    ShrinkBtn->setGeometry(653, 2, 27, 27);
    ShrinkBtn->setCursor(Qt::PointingHandCursor);

    ExpandBtn = new TBitBtn(m_client);
    ExpandBtn->setObjectName(QStringLiteral("ExpandBtn"));
    ExpandBtn->SetGlyph(WindowPicture("ExpandBtn"));
    // Its right edge, 267 + 27 = 294, lies inside the 300 pixels of the compact width. ShrinkBtn
    // starts at 653 and is cut off in that size, so it needs no hiding.
    ExpandBtn->setGeometry(267, 2, 27, 27);
    ExpandBtn->hide();

    // The tab order: answers "1" to "8", "0", "Check Group", "Reset", the
    // lists, the error table, the check boxes, the bit-buttons.
    const QList<QWidget *> tabOrder = {Button2, Button3,   Button4,     Button5,    Button6,    Button7,
                                       Button8, Button9,   ZeroButton,  Button10,   ResetButton, ForceCard,
                                       CardPacks, StringGrid1, DisableZero, PairsOnly, SuitedOnly, ShrinkBtn,
                                       ExpandBtn};
    // Each call puts one widget directly behind its predecessor, so the pairs have to be linked
    // from front to back. Starting at 1 gives the first pair, Button2 and Button3.
    for (qsizetype i = 1; i < tabOrder.size(); ++i)
        setTabOrder(tabOrder[i - 1], tabOrder[i]);
}

void TForm1::CreateMenu()
{
    QMenu *file = menuBar()->addMenu(QStringLiteral("&File"));
    file->setObjectName(QStringLiteral("File1"));
    Exit1 = file->addAction(QStringLiteral("E&xit"));
    Exit1->setObjectName(QStringLiteral("Exit1"));

    QMenu *help = menuBar()->addMenu(QStringLiteral("&Help"));
    help->setObjectName(QStringLiteral("Help1"));
    Web1 = help->addAction(QStringLiteral("Home Page"));
    Web1->setObjectName(QStringLiteral("Web1"));
    OddsTable1 = help->addAction(QStringLiteral("Odds Table"));
    OddsTable1->setObjectName(QStringLiteral("OddsTable1"));
    About1 = help->addAction(QStringLiteral("About"));
    About1->setObjectName(QStringLiteral("About1"));
}

void TForm1::ConnectHandlers()
{
    // All nine share one handler, which finds the pressed button through sender().
    for (QPushButton *button : {Button2, Button3, Button4, Button5, Button6, Button7, Button8, Button9, ZeroButton})
        connect(button, &QPushButton::clicked, this, &TForm1::NumButtonClick);
    connect(Button10, &QPushButton::clicked, this, &TForm1::Button10Click);
    connect(ResetButton, &QPushButton::clicked, this, &TForm1::ResetButtonClick);
    connect(Button1, &QPushButton::clicked, this, &TForm1::Button1Click);
    connect(ErrTableBtn, &QPushButton::clicked, this, &TForm1::ErrTableBtnClick);
    connect(DisableZero, &TPCheck::clicked, this, &TForm1::DisableZeroClick);
    connect(PairsOnly, &TPCheck::clicked, this, &TForm1::PairsOnlyClick);
    connect(SuitedOnly, &TPCheck::clicked, this, &TForm1::SuitedOnlyClick);
    // activated: a choice by the user only, not a change made by the program.
    connect(ForceCard, &QComboBox::activated, this, &TForm1::ForceCardChange);
    connect(CardPacks, &QComboBox::activated, this, &TForm1::CardPacksChange);
    connect(ShrinkBtn, &QPushButton::clicked, this, &TForm1::ShrinkBtnClick);
    connect(ExpandBtn, &QPushButton::clicked, this, &TForm1::ExpandBtnClick);
    connect(Image2, &TImage::clicked, this, &TForm1::Image2Click);
    connect(Exit1, &QAction::triggered, this, &TForm1::Exit1Click);
    connect(Web1, &QAction::triggered, this, &TForm1::Web1Click);
    connect(OddsTable1, &QAction::triggered, this, &TForm1::OddsTable1Click);
    connect(About1, &QAction::triggered, this, &TForm1::About1Click);
    // The grid asks for the look of a cell through this callback, and the handler answers by
    // writing to the reference parameters.
    StringGrid1->OnGetCellColor = [this](QObject *sender, int row, int col, TGridDrawState state,
                                         TCellAlignment &alignment, bool &multiLine, QBrush &brush,
                                         TCellFont &font) {
        StringGrid1GetCellColor(sender, row, col, state, alignment, multiLine, brush, font);
    };
}

// Takes no ownership. Both fields are QPointers, which turn null when the window is deleted, so
// the null tests in the menu handlers cover a window never handed over as well as one already
// gone.
void TForm1::SetSecondaryWindows(TAboutForm *about, TTableForm *table)
{
    m_aboutForm = about;
    m_tableForm = table;
}

QSize TForm1::ClientSize() const
{
    return m_client->size();
}

void TForm1::SetClientSize(QSize size)
{
    m_client->setFixedSize(size);
    // Resize the window now, not at the next layout pass.
    layout()->activate();
}

// --- Start-up --------------------------------------------------------------

void TForm1::FormCreate()
{
    // The opening size follows the background picture rather than FullClientSize. Expanding after
    // a shrink uses ExpandedClientSize, 692 x 433, instead.
    SetClientSize(Image1->size());
    // The trainer's score starts at 0 and its outputs match the design's texts.
    ForceCard->setCurrentIndex(0);
    // Setting an index from code does not emit activated, so neither of these calls reaches the
    // trainer.
    CardPacks->setCurrentIndex(0);
    StringGrid1->SetColor(kErrorTableColor);
}

void TForm1::FormShow()
{
    // Set before anything else, so that showEvent leaves the work alone when a caller has already
    // run this. The method does not test the flag itself and creates two new cards at each call,
    // so it is to be run once.
    m_formShown = true;

    FFirstCard = new TCard(m_client);
    FFirstCard->setObjectName(QStringLiteral("FFirstCard"));
    FFirstCard->hide();
    FFirstCard->SetValue(1);
    FFirstCard->SetSuit(Clubs);
    FFirstCard->move(0, 0);
    FFirstCard->show();

    FSecondCard = new TCard(m_client);
    FSecondCard->setObjectName(QStringLiteral("FSecondCard"));
    FSecondCard->hide();
    FSecondCard->SetValue(2);
    FSecondCard->SetSuit(Clubs);
    FSecondCard->move(50, 88);
    FSecondCard->show();

    // These faces and the positions above are provisional: HandDealt sets both anew. The cards
    // must exist before DealHand, because HandDealt returns early while either pointer is null and
    // the hand would not be shown.
    FFirstCard->DealRandom();
    FSecondCard->DealRandom();
    FTrainer.DealHand();
    // Gives an answer button the focus at once, so the keypad works without a click first.
    Button2->setFocus();
    CheckNewerVersion();
}

void TForm1::CheckNewerVersion()
{
    // The namespace is spelled out because the member of the same name hides the free function
    // inside the class.
    tarvik::CheckNewerVersion(*NMHTTP1, m_versionCheckAddress);
}

void TForm1::showEvent(QShowEvent *event)
{
    // Runs at the first showing only; later showings and restores leave cards, score and position
    // alone. If FormShow was called beforehand the whole block is skipped, the centring included.
    if (!m_formShown) {
        FormShow();
        CentreOnScreen(*this);
    }
    QMainWindow::showEvent(event);
}

void TForm1::changeEvent(QEvent *event)
{
    // ActivationChange is sent on losing activation too, hence the test for being active. The flag
    // limits this to the first time, so that switching back to the window later keeps the focus
    // where the user had it.
    if (event->type() == QEvent::ActivationChange && isActiveWindow() && !m_activatedOnce) {
        m_activatedOnce = true;
        Button2->setFocus(Qt::ActiveWindowFocusReason);
    }
    QMainWindow::changeEvent(event);
}

// --- Showing the core's outputs ----------------------------------------------

void TForm1::OutputChanged(Output output)
{
    // Labels sized to their text are fitted again after each change, or a longer text would be cut
    // at the old width. Those with a fixed box are left as they are.
    auto setText = [](QLabel *label, const std::string &text) {
        label->setText(QString::fromStdString(text));
        if (label->minimumSize() != label->maximumSize())
            label->adjustSize();
    };

    // The trainer tells only which output changed; the value is fetched from it here. An output
    // added to the trainer needs a case of its own to become visible.
    switch (output) {
    case Output::GroupLabel:
        // Both labels get the text and colour whatever the window size. ShrinkLG is hidden in the
        // full size, and is up to date when ShrinkBtnClick shows it.
        for (QLabel *label : {GroupLabel, ShrinkLG}) {
            setText(label, FTrainer.GroupLabelText());
            SetTextColor(label, FTrainer.GroupLabelColor());
        }
        break;
    case Output::LastGrpLbl:
        setText(LastGrpLbl, FTrainer.LastGrpLbl());
        break;
    case Output::RightAnswers:
        setText(RightAnswers, FTrainer.RightAnswers());
        break;
    case Output::WrongAnswers:
        setText(WrongAnswers, FTrainer.WrongAnswers());
        break;
    case Output::SuccessLabel:
        setText(SuccessLabel, FTrainer.SuccessLabel());
        break;
    case Output::TutorLabel:
        TutorLabel->setVisible(FTrainer.TutorLabelVisible());
        break;
    case Output::ZeroButton:
        ZeroButton->setEnabled(FTrainer.ZeroButtonEnabled());
        break;
    case Output::StringGrid1: {
        // The table is written as a whole, so rows that have become empty are cleared as well.
        // Trainer row 0 goes to grid row 1, below the titles.
        const auto &rows = FTrainer.StringGrid1();
        for (int row = 0; row < ErrorRows; ++row)
            for (int col = 0; col < 3; ++col)
                StringGrid1->SetCells(col, row + 1, QString::fromStdString(rows[row][col]));
        break;
    }
    }
}

// Restacks the card at every deal, not just once. As the card goes directly beneath the lowest
// windowed control, the one placed last lies on top: in HandDealt the second card comes over the
// first where they overlap.
void TForm1::PlaceCard(TCard *card, const TPlayingCard &face, QPoint at)
{
    card->move(at);
    card->SetValue(face.Value);
    card->SetSuit(face.Suit);
    card->show();
    // In front of every windowless control, still under the windowed ones.
    card->stackUnder(m_lowestWindowedControl);
}

void TForm1::HandDealt()
{
    // The view is given to the trainer in the constructor, but the cards come with FormShow; a
    // deal reported in between has nothing to move.
    if (!FFirstCard || !FSecondCard)
        return;
    PlaceCard(FFirstCard, FTrainer.FirstCard(), {50, 50});
    PlaceCard(FSecondCard, FTrainer.SecondCard(), {150, 50});
}

void TForm1::NoHandCanPass()
{
    QMessageBox box(QMessageBox::NoIcon, QString::fromLatin1(ApplicationTitle),
                    QStringLiteral("No hand can be dealt: a pair is never suited, so \"Pairs Only\" and "
                                   "\"Suited Only\" together let no hand through.\n\n"
                                   "Switch one of them off to go on. The hand on the table stays."),
                    QMessageBox::Ok, this);
    box.setObjectName(QStringLiteral("NoHandMessage"));
    // exec() returns only when the box is closed, so the trainer's call waits here until the user
    // has answered.
    box.exec();
}

void TForm1::ProcessMessages()
{
    // Lets pending repaints through while the trainer is still inside its own call. Pending input
    // is handled as well, so a handler of this window can run before that call returns.
    QCoreApplication::processEvents();
}

// --- Handlers ----------------------------------------------------------------

void TForm1::NumButtonClick()
{
    // sender() is null when the method is called directly and not through a signal; then there is
    // no answer to read and nothing happens.
    auto *button = qobject_cast<QPushButton *>(sender());
    if (!button)
        return;
    bool ok = false;
    // A caption "7" gives the answer 7. One that is not a whole number leaves ok false and is
    // ignored, so it is not taken for group 0, which toInt would return on failure.
    const int answer = button->text().toInt(&ok);
    if (ok)
        FTrainer.SubmitAnswer(answer);
}

void TForm1::NumButtonKeyDown(QObject *, int key)
{
    // Keys are not sorted out here: whatever eventFilter could translate is passed on, and
    // KeypadAnswer decides what counts.
    FTrainer.KeypadAnswer(key);
}

bool TForm1::eventFilter(QObject *watched, QEvent *event)
{
    if (event->type() == QEvent::KeyPress) {
        // Keys without a virtual key code give VK_NONE and are not offered as answers.
        const int key = VirtualKeyCode(*static_cast<QKeyEvent *>(event));
        if (key != VK_NONE)
            NumButtonKeyDown(watched, key);
    }
    // The key goes on to the button's own handling.
    return QMainWindow::eventFilter(watched, event);
}

void TForm1::Button10Click()
{
    FTrainer.RevealGroup();
}

void TForm1::ResetButtonClick()
{
    FTrainer.ResetScore();
}

void TForm1::DisableZeroClick()
{
    // Hands over the state of the box, not a toggle, so running the handler twice leaves the same
    // setting. The other two filter boxes work alike.
    FTrainer.SetDisableZero(DisableZero->Checked());
}

void TForm1::PairsOnlyClick()
{
    FTrainer.SetPairsOnly(PairsOnly->Checked());
}

void TForm1::SuitedOnlyClick()
{
    FTrainer.SetSuitedOnly(SuitedOnly->Checked());
}

void TForm1::ForceCardChange(int index)
{
    // The two lists exclude each other, so a choice in one sets the other to "None". With "Picture
    // Cards" chosen, picking "Ace" resets CardPacks and sends 1. The reset does not emit
    // activated, so CardPacksChange does not run and undo the choice.
    CardPacks->setCurrentIndex(0);
    FTrainer.SetForceCard(index);
}

void TForm1::CardPacksChange(int index)
{
    // The mirror image of ForceCardChange: picking "Number Cards" resets ForceCard and sends 4.
    ForceCard->setCurrentIndex(0);
    FTrainer.SetCardPacks(index);
}

void TForm1::StringGrid1GetCellColor(QObject *, int ARow, int, TGridDrawState, TCellAlignment &, bool &,
                                     QBrush &, TCellFont &AFont)
{
    // White text for the titles, which stand on the green fixed colour. Other rows keep the font
    // colour the grid passes in.
    if (ARow == 0)
        AFont.Color = ToQColor(clWhite);
}

void TForm1::FocusZeroButtonIfEnabled()
{
    // A disabled button cannot take the focus; then it stays where it is.
    if (ZeroButton->isEnabled())
        ZeroButton->setFocus(Qt::OtherFocusReason);
}

void TForm1::ShrinkBtnClick()
{
    // The compact area still holds every answer button: the lower row ends at 224 + 25 = 249,
    // within the height of 255. The focus moves to "0" because ShrinkBtn itself is now outside the
    // visible part.
    SetClientSize(CompactClientSize);
    ExpandBtn->show();
    FocusZeroButtonIfEnabled();
    ShrinkLGLabel->show();
    ShrinkLG->show();
}

void TForm1::ExpandBtnClick()
{
    SetClientSize(ExpandedClientSize);
    // Hiding a focused button makes Qt pass the focus on to another widget, so "0" is given the
    // focus after this. If "0" is disabled, Qt's choice stands.
    ExpandBtn->hide();
    FocusZeroButtonIfEnabled();
    ShrinkLGLabel->hide();
    ShrinkLG->hide();
}

void TForm1::Image2Click()
{
    // Opens the built-in home page; an address set with SetVersionCheckAddress affects the version
    // check alone.
    OpenWebAddress(HomePageUrl());
}

void TForm1::Web1Click()
{
    Image2Click();
}

void TForm1::Exit1Click()
{
    close();
}

void TForm1::OddsTable1Click()
{
    if (m_tableForm)
        m_tableForm->ShowTable();
}

void TForm1::About1Click()
{
    if (!m_aboutForm)
        return;
    // The placing comes first because exec() does not return until the dialog is closed.
    m_aboutForm->PlaceOver(*this);
    m_aboutForm->exec();
}

void TForm1::Button1Click()
{
    // Deals without submitting an answer.
    FTrainer.DealHand();
}

void TForm1::ErrTableBtnClick()
{
    FTrainer.RecordError();
}

} // namespace tarvik
