/*
 * Builds a frameless, always-on-top splash frame with product artwork, a version line, one status
 * line and two legal lines, plus a logo pinned to the lower right. The constructor picks a ground
 * colour from the desktop palette, starts a single-shot minimum-display timer, then fills the
 * texts, sets fonts, stacks the labels and computes a minimum size, in that order. Callers report
 * progress through SetStatus, and WaitForTimer blocks until the minimum time has passed. Each show
 * repeats the layout and centres the frame on the work area.
 */
#include "UF_Splash.h"

#include "Artwork.h"
#include "FormPlaceRule.h"
#include "FormText.h"
#include "Utils.h"
#include "WorkArea.h"
#include "zyAD.h"
#include "zyReadable.h"
#include "zyUIL.h"

#include <QEventLoop>
#include <QGuiApplication>
#include <QLabel>
#include <QPainter>

TUF_Splash* UF_Splash = nullptr;

namespace {
const QString kLegal1 = QStringLiteral("Copyright \u00A9 2026 Kelvane. All rights reserved.");
const QString kLegal2 = QStringLiteral("Tarvo ZOL Lumo is a trademark of Kelvane.");
} // namespace

TUF_Splash::TUF_Splash(int minimumDisplayMs)
    : QFrame(nullptr, Qt::SplashScreen | Qt::FramelessWindowHint | Qt::WindowStaysOnTopHint)
    , Img_App(new QLabel(this))
    , Lbl_Ver(new QLabel(this))
    , Lbl_Status(new QLabel(this))
    , Lbl_Legal_1(new QLabel(this))
    , Lbl_Legal_2(new QLabel(this))
    , Img_KV(new QLabel(this))
{
    m_clock.start();
    setObjectName(QStringLiteral("UF_Splash"));
    setWindowTitle(TzyAD::ProductName());
    setCursor(Qt::WaitCursor);
    setAutoFillBackground(true);
    // White on a light desktop; a dark desktop's own ground, so the splash
    // does not glare, with its text and pictures made to read there.
    QPalette pal = palette();
    const QColor desktop = pal.color(QPalette::Window);
    const QColor ground = zyReadable::IsLight(desktop) ? QColor(Qt::white) : desktop;
    pal.setColor(QPalette::Window, ground);
    // The dark grey text colour is passed through zyReadable against the chosen ground, so it
    // stays legible when the ground is a dark desktop colour.
    pal.setColor(QPalette::WindowText, zyReadable::Readable(QColor(0x20, 0x20, 0x20), ground, pal, zyReadable::kText,
                                                            QPalette::WindowText));
    setPalette(pal);
    Img_App->setPixmap(Artwork::ProductPicture(ground));
    Img_App->setFixedSize(244, 44);
    Img_App->move(8, 8);
    Img_KV->setPixmap(Artwork::KelvaneLogo(ground));
    Img_KV->setFixedSize(145, 37);
    Lbl_Ver->move(8, 56);
    // The y of 0 is only provisional; ArrangeControls sets each real row once the texts and fonts
    // have been set.
    for (QLabel* l : {Lbl_Status, Lbl_Legal_1, Lbl_Legal_2})
        l->move(8, 0);
    resize(370, 230);

    TmrSplash.setSingleShot(true);
    // A coarse timer may fire up to 5 % early; the minimum time is a minimum.
    TmrSplash.setTimerType(Qt::PreciseTimer);
    TmrSplash.setInterval(minimumDisplayMs);
    // TmrSplashTimer only stops the timer; WaitForTimer connects its own loop to the same timeout
    // signal.
    connect(&TmrSplash, &QTimer::timeout, this, &TUF_Splash::TmrSplashTimer);
    TmrSplash.start();

    SetupUIT();
    SetupFonts();
    ArrangeControls();
    SetMinSize();
}

TUF_Splash::~TUF_Splash()
{
    // Clears the global only when it points at this instance, so a different splash stored there
    // is left alone.
    if (UF_Splash == this)
        UF_Splash = nullptr;
}

QList<int> TUF_Splash::StatusTextIds()
{
    QList<int> ids;
    // Lists 22 text ids, 7 to 23 and then five more; SetMinSize measures each one to size the
    // status line.
    for (int id = 7; id <= 23; ++id)
        ids << id;
    ids << 25 << 26 << 28 << 29 << 31;
    return ids;
}

void TUF_Splash::SetupUIT()
{
    Lbl_Ver->setText(FormText::Padded(Utils::Format(UIT(1), {AD ? AD->getVersion() : TzyAD::GetFileVersion()})));
    Lbl_Legal_1->setText(FormText::Padded(kLegal1));
    Lbl_Legal_2->setText(FormText::Padded(kLegal2));
    Lbl_Status->setText(QStringLiteral(" "));
}

void TUF_Splash::SetupFonts()
{
    QFont f = font();
    Utils::SetSystemFont(f);
    setFont(f);
    for (QLabel* l : {Lbl_Ver, Lbl_Status, Lbl_Legal_1, Lbl_Legal_2})
        l->adjustSize();
}

void TUF_Splash::SetStatus(const QString& text)
{
    SetStatusLine(FormText::Padded(text));
}

void TUF_Splash::SetStatusLine(const QString& line)
{
    // Only a changed line is added to the history, so repeating the same status twice in a row
    // records it once.
    if (Lbl_Status->text() != line)
        m_history << line;
    Lbl_Status->setText(line);
    Lbl_Status->adjustSize();
    // repaint paints at once rather than queueing, so the new status appears even while startup
    // work keeps the event loop busy.
    if (isVisible())
        repaint();
}

QString TUF_Splash::Status() const
{
    return Lbl_Status->text();
}

void TUF_Splash::TmrSplashTimer()
{
    TmrSplash.stop();
}

void TUF_Splash::WaitForTimer()
{
    // When TimerEnabled reports false, no loop is entered, because the loop's only exit is that
    // timer's timeout.
    if (!TimerEnabled()) {
        TmrSplash.stop();
        return;
    }
    QEventLoop loop;
    connect(&TmrSplash, &QTimer::timeout, &loop, &QEventLoop::quit);
    loop.exec();
}

void TUF_Splash::ArrangeControls()
{
    // bottom() + 1 is the label's y plus its height, so the gaps are exactly 12, 18 and 3 pixels;
    // a version label at y 56 and 16 high puts the status at y 84.
    Lbl_Status->move(8, Lbl_Ver->geometry().bottom() + 1 + 12);
    Lbl_Legal_1->move(8, Lbl_Status->geometry().bottom() + 1 + 18);
    Lbl_Legal_2->move(8, Lbl_Legal_1->geometry().bottom() + 1 + 3);
    AlignLogo();
}

void TUF_Splash::SetMinSize()
{
    const QFontMetrics fm(font());
    const int minHeight = Img_App->height() + 12 + Lbl_Ver->height() + 12 + Lbl_Status->height() + 18
        + Lbl_Legal_1->height() + 3 + Lbl_Legal_2->height() + 8;
    int widest = 0;
    for (int id : StatusTextIds())
        widest = qMax(widest, fm.horizontalAdvance(FormText::Padded(UIT(id))));
    // Keeps a wide shape: a minimum height of 150 gives a minimum width of at least 240.
    int minWidth = int(minHeight * 1.6);
    minWidth = qMax(minWidth, widest + 16);
    // Each legal line and the logo must fit side by side, with an 8-pixel margin on each side and
    // an 8-pixel gap between them.
    minWidth = qMax(minWidth, Lbl_Legal_1->width() + 16 + Img_KV->width() + 8);
    minWidth = qMax(minWidth, Lbl_Legal_2->width() + 16 + Img_KV->width() + 8);
    // The status label is as wide as the widest line from the start, so the
    // splash never changes size while the steps run.
    Lbl_Status->setMinimumWidth(widest);
    setMinimumSize(minWidth, minHeight);
    // Only grows the frame, never shrinks it below a size it already has.
    if (width() < minWidth || height() < minHeight)
        resize(qMax(width(), minWidth), qMax(height(), minHeight));
    AlignLogo();
}

void TUF_Splash::FitToScreen()
{
    // Shown before any form, it has no owner: on the primary monitor, where
    // a first start puts the main form.
    const QRect wa = platform::workArea();
    const QRect at = FormPlaceRule::CentredOn(minimumSize(), wa);
    // The minimum follows the rectangle that was actually placed, so the frame cannot later be
    // resized smaller than it.
    setMinimumSize(at.size());
    setGeometry(at);
    AlignLogo();
}

void TUF_Splash::AlignLogo()
{
    // Keeps an 8-pixel margin from the right and bottom edges, so it must run again after every
    // change of size.
    Img_KV->move(width() - 8 - Img_KV->width(), height() - 8 - Img_KV->height());
}

void TUF_Splash::paintEvent(QPaintEvent* event)
{
    QFrame::paintEvent(event);
    // Bvl_Splash: the frame line around the whole form.
    QPainter p(this);
    p.setPen(zyReadable::Readable(QColor(0x6E, 0x7F, 0x92), palette().color(QPalette::Window), QGuiApplication::palette(),
                                  zyReadable::kMark));
    // Shrinking by one pixel keeps the right and bottom sides of the outline inside the widget.
    p.drawRect(rect().adjusted(0, 0, -1, -1));
}

void TUF_Splash::showEvent(QShowEvent* event)
{
    QFrame::showEvent(event);
    // Repeats the layout on every show, so the positions, minimum size and placement match the
    // current texts.
    ArrangeControls();
    SetMinSize();
    FitToScreen();
    raise();
    activateWindow();
}
