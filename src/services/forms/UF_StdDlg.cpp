/*
 * A reusable modal message box. Build creates the widgets once: a column with four level pictures,
 * a read-only memo, a check-box panel and a three-slot button panel. Prepare picks ShowMsg1,
 * ShowMsg2 or ShowMsg3 to set up the buttons and check box. Setup then shows the level's picture
 * and title, breaks Msgs into memo lines for a pixel width limit, and calls FitToWorkArea, which
 * sizes and centres the form before SetPositions stacks the panels from the bottom up. prompt
 * returns the clicked slot's stored result, and the check box counts only while its panel is
 * shown.
 */
#include "UF_StdDlg.h"

#include "FormHooks.h"
#include "FormText.h"
#include "FrameExtra.h"
#include "FramePlace.h"
#include "Glyphs.h"
#include "Utils.h"
#include "WindowOwner.h"
#include "zyAD.h"
#include "zyUIL.h"

#include <QCheckBox>
#include <QCloseEvent>
#include <QFontMetrics>
#include <QFrame>
#include <QKeyEvent>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QScrollBar>
#include <QShowEvent>
#include <QStyle>

TUF_StdDlg* UF_StdDlg = nullptr;

namespace {

// Width of the picture column on the left: the memo starts at this x, and the width limit for text
// subtracts it.
constexpr int kImagePanelWidth = 48;
// Right-hand margin strip beside the memo, also taken off the width limit.
constexpr int kSpacerWidth = 8;
// Picture edge in pixels; the client is never shorter than this plus 14.
constexpr int kPictureSize = 32;

// A dialog with a title and a close box and nothing else: the manager gets
// Motif hints that name the decorations and functions, minimise and maximise
// left out.
constexpr Qt::WindowFlags kBoxFlags =
    Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint;

// One tag per slot, indexed like m_btn, handed to Utils::CheckIndex with that slot's glyph index.
const char* const kSlotTags[3] = {"UF_StdDlg.SetupBBtn_L", "UF_StdDlg.SetupBBtn_M", "UF_StdDlg.SetupBBtn_R"};

// The caption as drawn: mnemonic markers are not shown.
QString withoutMnemonics(QString s)
{
    // A doubled ampersand is a literal one, so it is parked as \x01 while single markers go: "Save
    // && &Exit" becomes "Save \x01 Exit", then "Save & Exit".
    s.replace(QStringLiteral("&&"), QStringLiteral("\x01"));
    s.remove(QLatin1Char('&'));
    s.replace(QStringLiteral("\x01"), QStringLiteral("&"));
    return s;
}

// A 2-pixel sunken line that SetPositions stretches across the top of its panel.
QFrame* topBevel(QWidget* panel)
{
    auto* f = new QFrame(panel);
    f->setFrameShape(QFrame::HLine);
    f->setFrameShadow(QFrame::Sunken);
    return f;
}

} // namespace

TUF_StdDlg::TUF_StdDlg()
    : QDialog(nullptr, kBoxFlags)
{
    // Only the main instance reports splash status and becomes the prompter; the Nested
    // constructor skips both.
    FormHooks::SplashStatus(FormText::Padded(UIT(28)));
    Build();
    StdDlg::setPrompter(this);
}

TUF_StdDlg::TUF_StdDlg(Nested)
    : QDialog(nullptr, kBoxFlags)
{
    Build();
}

void TUF_StdDlg::Build()
{
    setModal(true);
    setSizeGripEnabled(false);
    // Kept at its logical size when the window manager moves it onto a
    // monitor of another scale, as every form.
    FramePlace::Of(this);

    // The system font is set on the dialog so its children inherit it; every later text
    // measurement uses the memo's font.
    QFont f = font();
    Utils::SetSystemFont(f);
    setFont(f);

    m_imgPanel = new QWidget(this);
    const Glyphs::Picture pictures[4] = {Glyphs::Picture::Critical, Glyphs::Picture::Warning,
                                         Glyphs::Picture::Info, Glyphs::Picture::Question};
    for (int i = 0; i < 4; ++i) {
        m_img[i] = new QLabel(m_imgPanel);
        m_img[i]->setPixmap(Glyphs::Level32(pictures[i]));
        // The first picture sits 2 pixels further right than the other three.
        m_img[i]->setGeometry(i == 0 ? 10 : 8, 8, kPictureSize, kPictureSize);
        m_img[i]->hide();
    }

    m_memo = new QPlainTextEdit(this);
    m_memo->setReadOnly(true);
    m_memo->setFrameShape(QFrame::NoFrame);
    // The memo shows the lines exactly as MemoLines broke them; wrapping here would break them a
    // second time.
    m_memo->setLineWrapMode(QPlainTextEdit::NoWrap);
    // Out of the tab order, but the text can be selected and copied.
    m_memo->setFocusPolicy(Qt::ClickFocus);
    m_memo->setTextInteractionFlags(Qt::TextSelectableByMouse | Qt::TextSelectableByKeyboard);
    // Both bars start off; FitToWorkArea turns the vertical one on only when the text cannot fit
    // the work area.
    m_memo->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    m_memo->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    // No margin, so the memo's height is just the line heights MinimumClientSize counts.
    m_memo->document()->setDocumentMargin(0);
    QPalette pal = m_memo->palette();
    pal.setColor(QPalette::Base, palette().color(QPalette::Button));
    m_memo->setPalette(pal);

    m_spacer = new QWidget(this);

    m_cbPanel = new QWidget(this);
    m_cbBevel = topBevel(m_cbPanel);
    m_cb = new QCheckBox(m_cbPanel);
    // A click on the box hands the focus back to the button panel, except while m_cbGuard is set
    // during ShowMsg3's reset.
    connect(m_cb, &QCheckBox::clicked, this, [this] {
        if (!m_cbGuard && !m_btnPanel->isHidden())
            m_btnPanel->setFocus();
    });

    m_btnPanel = new QWidget(this);
    // The panel itself can take the focus, so keys reach the dialog without any button being
    // focused.
    m_btnPanel->setFocusPolicy(Qt::StrongFocus);
    m_btnBevel = topBevel(m_btnPanel);
    m_msgId = new QLabel(m_btnPanel);
    m_msgId->setEnabled(false);
    m_msgId->hide();
    for (int i = 0; i < 3; ++i) {
        m_btn[i] = new QPushButton(m_btnPanel);
        // No slot acts as the dialog's default button; a slot answers only when it is clicked.
        m_btn[i]->setAutoDefault(false);
        m_btn[i]->setDefault(false);
        m_btn[i]->setIconSize(QSize(16, 16));
        // The result is read from m_modalResult when the click happens, so the value set by the
        // latest set-up applies.
        connect(m_btn[i], &QPushButton::clicked, this, [this, i] { done(m_modalResult[i]); });
    }

    // Lays out an empty message: MemoLines of no lines returns two empty lines, one above and one
    // below the text.
    SetSizes();
    m_memoLines = MemoLines({}, m_memo->font(), 0);
    m_memo->setPlainText(m_memoLines.join(QLatin1Char('\n')));
    FitToWorkArea();
}

TUF_StdDlg::~TUF_StdDlg()
{
    // Clears the prompter only if it is still this dialog; a Nested dialog never registered
    // itself.
    if (&StdDlg::prompter() == this)
        StdDlg::setPrompter(nullptr);
}

// ---- set-up operations -----------------------------------------------------

void TUF_StdDlg::ShowMsg1(int level, const QString& msgId, const QString& hint, const QString& caption,
                          int modalResult, int glyphIndex)
{
    // One answer: only the right slot is used.
    m_cbPanel->hide();
    m_btn[0]->hide();
    m_btn[1]->hide();
    SetupButton(2, hint, true, caption, modalResult, glyphIndex);
    m_btnPanel->show();
    Setup(level, msgId);
}

void TUF_StdDlg::ShowMsg2(int level, const QString& msgId,
                          const QString& hintM, const QString& captionM, int modalResultM, int glyphIndexM,
                          const QString& hintR, const QString& captionR, int modalResultR, int glyphIndexR)
{
    m_cbPanel->hide();
    m_btn[0]->hide();
    SetupButton(1, hintM, true, captionM, modalResultM, glyphIndexM);
    SetupButton(2, hintR, true, captionR, modalResultR, glyphIndexR);
    m_btnPanel->show();
    Setup(level, msgId);
}

void TUF_StdDlg::ShowMsg3(int level, const QString& msgId, const QString& cbCaption,
                          const QString& hintL, bool visibleL, const QString& captionL, int modalResultL, int glyphIndexL,
                          const QString& hintM, bool visibleM, const QString& captionM, int modalResultM, int glyphIndexM,
                          const QString& hintR, bool visibleR, const QString& captionR, int modalResultR, int glyphIndexR)
{
    // Resetting the box runs under m_cbGuard.
    m_cbGuard = true;
    m_cb->setText(cbCaption);
    m_cb->setChecked(false);
    m_cbGuard = false;
    // The box is sized to the indicator, the label gap, 2 pixels and the caption as drawn, so
    // MinimumClientSize can read its right edge.
    const int indicator = style()->pixelMetric(QStyle::PM_IndicatorWidth, nullptr, m_cb)
        + style()->pixelMetric(QStyle::PM_CheckBoxLabelSpacing, nullptr, m_cb);
    m_cb->resize(indicator + 2 + m_cb->fontMetrics().horizontalAdvance(withoutMnemonics(cbCaption)), m_cb->height());
    m_cbPanel->show();
    SetupButton(0, hintL, visibleL, captionL, modalResultL, glyphIndexL);
    SetupButton(1, hintM, visibleM, captionM, modalResultM, glyphIndexM);
    SetupButton(2, hintR, visibleR, captionR, modalResultR, glyphIndexR);
    m_btnPanel->show();
    Setup(level, msgId);
}

void TUF_StdDlg::SetupButton(int slot, const QString& hint, bool visible, const QString& caption, int modalResult,
                             int glyphIndex)
{
    // A hidden button is not set up: callers leave its glyph unset.
    m_btn[slot]->setVisible(visible);
    // A hidden slot keeps the caption, result, glyph and tooltip from its last set-up.
    if (!visible)
        return;
    SetupBBtn(slot, caption, modalResult, glyphIndex);
    m_btn[slot]->setToolTip(FormText::OnScreen(GetBtnHint(glyphIndex, hint)));
}

void TUF_StdDlg::SetupBBtn(int slot, const QString& caption, int modalResult, int glyphIndex)
{
    QPushButton* b = m_btn[slot];
    b->setText(caption);
    m_modalResult[slot] = modalResult;
    // The icon and flag are cleared first, so a rejected index leaves the slot without a glyph.
    b->setIcon(QIcon());
    m_hasGlyph[slot] = false;
    // The glyph is applied only when Utils::CheckIndex returns false for the index against
    // 0..Glyphs::LastIndex().
    if (!Utils::CheckIndex(glyphIndex, 0, Glyphs::LastIndex(), QString::fromLatin1(kSlotTags[slot]))) {
        b->setIcon(QIcon(Glyphs::Button16(glyphIndex)));
        m_hasGlyph[slot] = true;
    }
}

QString TUF_StdDlg::GetBtnHint(int glyphIndex, const QString& hint)
{
    int shortcutId = 0;
    // Only these glyphs add a shortcut line; any other glyph returns the hint unchanged. For
    // example, glOk with "Save" gives "Save", CR LF, then UIT(942).
    switch (glyphIndex) {
    case StdDlg::glCancel: shortcutId = 938; break;
    case StdDlg::glClose: shortcutId = 939; break;
    case StdDlg::glContinue: shortcutId = 940; break;
    case StdDlg::glNo: shortcutId = 941; break;
    case StdDlg::glOk: shortcutId = 942; break;
    case StdDlg::glRetry: shortcutId = 943; break;
    case StdDlg::glYes: shortcutId = 944; break;
    default: return hint;
    }
    return hint + QStringLiteral("\r\n") + UIT(shortcutId);
}

void TUF_StdDlg::Prepare(const StdDlg::Request& r)
{
    Msgs = r.lines;
    const StdDlg::Button& L = r.buttons[0];
    const StdDlg::Button& M = r.buttons[1];
    const StdDlg::Button& R = r.buttons[2];
    // ShowMsg3 covers a check box, a shown left slot or a hidden right slot. For example, left and
    // middle hidden, right shown and no box gives ShowMsg1.
    if (r.hasCheckBox || L.visible || !R.visible)
        ShowMsg3(r.level, r.msgId, r.checkCaption,
                 L.hint, L.visible, L.caption, L.modalResult, L.glyph,
                 M.hint, M.visible, M.caption, M.modalResult, M.glyph,
                 R.hint, R.visible, R.caption, R.modalResult, R.glyph);
    else if (M.visible)
        ShowMsg2(r.level, r.msgId, M.hint, M.caption, M.modalResult, M.glyph,
                 R.hint, R.caption, R.modalResult, R.glyph);
    else
        ShowMsg1(r.level, r.msgId, R.hint, R.caption, R.modalResult, R.glyph);
    // ShowMsg3 always shows the check-box panel, so it is hidden again when the request has no
    // box.
    if (!r.hasCheckBox)
        m_cbPanel->hide();
}

StdDlg::Answer TUF_StdDlg::prompt(const StdDlg::Request& request)
{
    // A message raised while this one is open (from a handler run by its
    // modal loop) gets a dialog of its own rather than overwriting it.
    if (isVisible()) {
        // Lives only for this call and is destroyed when its answer returns.
        TUF_StdDlg nested{Nested{}};
        return nested.prompt(request);
    }
    Prepare(request);
    const int result = exec();
    // A box left checked from an earlier message does not count once its panel is hidden.
    return {result, !m_cbPanel->isHidden() && m_cb->isChecked()};
}

bool TUF_StdDlg::CheckBoxChecked() const
{
    return m_cb->isChecked();
}

QPushButton* TUF_StdDlg::Button(int slot) const
{
    return (slot >= 0 && slot < 3) ? m_btn[slot] : nullptr;
}

int TUF_StdDlg::ButtonModalResult(int slot) const
{
    return (slot >= 0 && slot < 3) ? m_modalResult[slot] : StdDlg::mrNone;
}

bool TUF_StdDlg::ButtonHasGlyph(int slot) const
{
    return slot >= 0 && slot < 3 && m_hasGlyph[slot];
}

int TUF_StdDlg::VisiblePicture() const
{
    // The result is 1-based, since Setup shows m_img[level - 1].
    for (int i = 0; i < 4; ++i)
        if (!m_img[i]->isHidden())
            return i + 1;
    return 0;
}

// ---- level set-up and the memo ---------------------------------------------

void TUF_StdDlg::Setup(int level, const QString& msgId)
{
    m_msgId->setText(FormText::Padded(msgId));
    m_msgId->adjustSize();
    for (QLabel* img : m_img)
        img->hide();
    // A level outside Critical..Question leaves every picture hidden and keeps the previous title.
    // Otherwise level - 1 indexes the pictures in their Build order, and the title comes from
    // UIT(279 + level) with the product name.
    if (level >= StdDlg::Critical && level <= StdDlg::Question) {
        m_img[level - 1]->show();
        setWindowTitle(FormText::Padded(Utils::Format(UIT(279 + level), {TzyAD::ProductName()})));
    }

    const QFontMetrics fm(m_memo->font());
    // The work area, minus the frame, the spacer, the picture column and two double-blank advances
    // (the padding MemoLines adds to the first line).
    m_textWidthLimit = FramePlace::OwnerWorkAreaLogical(this).width() - FrameExtraLogical(this).width() - kSpacerWidth
        - 2 * fm.horizontalAdvance(QStringLiteral("  ")) - kImagePanelWidth;

    m_memoLines = MemoLines(Msgs, m_memo->font(), m_textWidthLimit);
    m_memo->setPlainText(m_memoLines.join(QLatin1Char('\n')));
    FitToWorkArea();
}

QStringList TUF_StdDlg::MemoLines(const QStringList& msgs, const QFont& font, int textWidthLimit)
{
    const QFontMetrics fm(font);
    const QChar blank(QLatin1Char(' '));
    QStringList memo;
    // Each memo line is framed by one blank on either side.
    auto add = [&](QString& pending) {
        memo << blank + pending + blank;
        pending.clear();
    };
    for (QString line : msgs) {
        // CR LF counts as one break; a lone CR or LF each breaks on its own.
        line.replace(QStringLiteral("\r\n"), QStringLiteral("\r"));
        QString pending;
        for (qsizetype i = 0; i < line.size();) {
            const QChar c = line.at(i);
            if (c == QLatin1Char('\r') || c == QLatin1Char('\n')) {
                add(pending);
                ++i;
                continue;
            }
            // A surrogate pair is one character: never split it.
            const qsizetype len = (c.isHighSurrogate() && i + 1 < line.size() && line.at(i + 1).isLowSurrogate()) ? 2 : 1;
            const QString ch = line.mid(i, len);
            i += len;
            pending += ch;
            // A line ends once one more character of this width would reach the limit. For
            // example, with a limit of 100 and an 8-pixel character, a line that is 92 pixels wide
            // ends. At a limit of 0, every character gets its own line.
            if (fm.horizontalAdvance(pending) >= textWidthLimit - fm.horizontalAdvance(ch))
                add(pending);
        }
        // The message's last line is flushed; an empty message line still yields a line of two
        // blanks.
        add(pending);
    }

    // The joined lines go through Utils::Trim before they are split again; an empty result gives
    // no text lines.
    const QString text = Utils::Trim(memo.join(QLatin1Char('\n')));
    QStringList out;
    if (!text.isEmpty())
        out = text.split(QLatin1Char('\n'));
    // An empty line above and below the text, then the first text line is padded with one more
    // blank on each side.
    out.prepend(QString());
    if (out.size() >= 2)
        out[1] = blank + out[1] + blank;
    out.append(QString());
    return out;
}

// ---- sizes, positions, fit --------------------------------------------------

void TUF_StdDlg::SetSizes()
{
    // The box is at least FontHeight tall; its panel adds 6 pixels above and 6 below.
    const int cbHeight = std::max(FontHeight, m_cb->sizeHint().height());
    m_cb->setGeometry(8, 6, m_cb->width(), cbHeight);
    m_cbPanel->resize(m_cbPanel->width(), cbHeight + 12);

    const int btnHeight = FontHeight + BBtnPad;
    const int btnWidth = Utils::ScaleWidth(80);
    // All three slots share one scaled width, so SetPositions can step by a single width.
    for (QPushButton* b : m_btn)
        b->resize(btnWidth, btnHeight);
    m_btnPanel->resize(m_btnPanel->width(), btnHeight + 12);
}

void TUF_StdDlg::SetPositions()
{
    const int w = width();
    // Built from the bottom up: the button panel, then the check-box panel above it, then the
    // pictures, memo and spacer in whatever height is left.
    int bottom = height();
    if (!m_btnPanel->isHidden()) {
        bottom -= m_btnPanel->height();
        m_btnPanel->setGeometry(0, bottom, w, m_btnPanel->height());
    }
    if (!m_cbPanel->isHidden()) {
        bottom -= m_cbPanel->height();
        m_cbPanel->setGeometry(0, bottom, w, m_cbPanel->height());
    }
    m_imgPanel->setGeometry(0, 0, kImagePanelWidth, bottom);
    m_spacer->setGeometry(w - kSpacerWidth, 0, kSpacerWidth, bottom);
    m_memo->setGeometry(kImagePanelWidth, 0, std::max(0, w - kImagePanelWidth - kSpacerWidth), bottom);

    m_cbBevel->setGeometry(0, 0, w, 2);
    m_btnBevel->setGeometry(0, 0, w, 2);

    // Buttons keep their slotCount whether shown or not.
    const int bw = m_btn[2]->width();
    const int by = (m_btnPanel->height() - m_btn[2]->height()) / 2;
    // Right-aligned with 8-pixel gaps; hidden slots keep their places, so a shown left button
    // stays leftmost.
    m_btn[2]->move(w - 8 - bw, by);
    m_btn[1]->move(m_btn[2]->x() - 8 - bw, by);
    m_btn[0]->move(m_btn[1]->x() - 8 - bw, by);
    m_msgId->move(8, (m_btnPanel->height() - m_msgId->height()) / 2);
}

QSize TUF_StdDlg::MinimumClientSize() const
{
    const QFontMetrics fm(m_memo->font());
    const int lineHeight = std::max(fm.height(), fm.lineSpacing());
    // One line height more than the memo lines, but never less than the picture needs.
    int h = std::max(lineHeight * (int(m_memoLines.size()) + 1), kPictureSize + 14);
    if (!m_cbPanel->isHidden())
        h += m_cbPanel->height();
    if (!m_btnPanel->isHidden())
        h += m_btnPanel->height();

    // As wide as the title, the widest memo line with its columns (plus a scroll bar when one is
    // on), the check box and the button row.
    int w = Utils::GetCaptionWidth(windowTitle(), false, true);
    const int scroll = m_memoScrolls ? style()->pixelMetric(QStyle::PM_ScrollBarExtent) : 0;
    for (const QString& line : m_memoLines)
        w = std::max(w, fm.horizontalAdvance(line) + kImagePanelWidth + 10 + kSpacerWidth + scroll);
    if (!m_cbPanel->isHidden())
        w = std::max(w, m_cb->geometry().right() + 1 + 8);
    if (!m_btnPanel->isHidden()) {
        // The row reaches from the message id to the leftmost shown slot, so
        // a left button whose middle neighbour is hidden is never cut off.
        int slotCount = 0;
        for (int i = 0; i < 3; ++i)
            if (!m_btn[i]->isHidden()) {
                // The leftmost shown slot sets the count: only the left shown gives 3, only the
                // right gives 1.
                slotCount = 3 - i;
                break;
            }
        const int bw = m_btn[2]->width();
        // For example, an id 0 pixels wide, 80-pixel buttons and slotCount 2 give 0 + 8 + 2 * 88 +
        // 8 = 192.
        w = std::max(w, m_msgId->width() + 8 + slotCount * (bw + 8) + 8);
    }
    return {w, h};
}

void TUF_StdDlg::FitToWorkArea()
{
    const QRect wa = FramePlace::OwnerWorkAreaLogical(this);
    const QSize frame = FrameExtraLogical(this);

    // Measured without a scroll bar first. If the form is too tall, its height is clamped to the
    // work area and the width is measured again with the bar.
    m_memoScrolls = false;
    QSize min = MinimumClientSize();
    int h = min.height();
    if (h + frame.height() > wa.height()) {
        h = std::max(0, wa.height() - frame.height());
        m_memoScrolls = true;
        min = MinimumClientSize();
    }
    // Never wider than the work area minus the frame.
    const int w = std::min(std::max(0, wa.width() - frame.width()), min.width());
    m_memo->setVerticalScrollBarPolicy(m_memoScrolls ? Qt::ScrollBarAlwaysOn : Qt::ScrollBarAlwaysOff);
    // Onto the owner's monitor before the size is fixed: the window manager
    // is told the fixed size in the pixels of the monitor the box is on, and
    // one of another scale would hold it at the size given for that one.
    if (FramePlace::WorkAreaLogicalOf(this) != wa)
        move(wa.topLeft());
    setFixedSize(w, h);

    // Centred on the owner's work area, with the frame counted in.
    move(FormPlaceRule::CentredOn(QSize(w, h) + frame, wa).topLeft());
    SetPositions();
}

void TUF_StdDlg::CentreOnScreen()
{
    // Refitting recentres the form as well.
    FitToWorkArea();
}

// ---- keys, closing, activation ------------------------------------------------

void TUF_StdDlg::PressRight()
{
    // Does nothing while the right slot is hidden or disabled.
    if (!m_btn[2]->isHidden() && m_btn[2]->isEnabled())
        m_btn[2]->click();
}

void TUF_StdDlg::keyPressEvent(QKeyEvent* e)
{
    // Only a plain Escape answers; any other key, including Escape with modifiers, goes to
    // QDialog.
    if (e->key() == Qt::Key_Escape && e->modifiers() == Qt::NoModifier) {
        PressRight();
        e->accept();
        return;
    }
    QDialog::keyPressEvent(e);
}

void TUF_StdDlg::closeEvent(QCloseEvent* e)
{
    // The close box answers like the rightmost button (Close, No or Cancel),
    // so a caller never sees a result its buttons do not offer.
    if (isVisible()) {
        if (!m_btn[2]->isHidden())
            m_btn[2]->click();
        else
            done(StdDlg::mrCancel);
    }
    e->accept();
}

void TUF_StdDlg::showEvent(QShowEvent* e)
{
    QDialog::showEvent(e);
    // A show the window system reports on its own (such as a restore) skips setting the owner,
    // fitting and focusing again.
    if (e->spontaneous())
        return;
    // The owner is set before the fit, since the fit measures the owner's work area.
    WindowOwner::Own(this);
    FormHooks::RestoreIfIconic();
    FitToWorkArea();
    raise();
    activateWindow();
    if (!m_btnPanel->isHidden())
        m_btnPanel->setFocus();
}
