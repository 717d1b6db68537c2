#include "zyDateEdit.h"

#include "DateText.h"

#include <QFontMetrics>
#include <QKeyEvent>
#include <QLineEdit>
#include <QLocale>
#include <QMouseEvent>

#include <algorithm>

namespace zyDateTyping {

Typed NumberFromTyped(const QString& keys, int max)
{
    if (keys.isEmpty() || keys.size() > 2
        || !std::all_of(keys.begin(), keys.end(), [](QChar c) { return c.isDigit(); }))
        return {};
    int n = 0;
    for (QChar c : keys)
        n = n * 10 + c.digitValue();
    if (n > max || (keys.size() == 2 && n == 0))
        return {};
    return {true, n, keys.size() == 2 || n * 10 > max};
}

Typed MonthFromTyped(const QString& keys, const QLocale& locale)
{
    if (keys.isEmpty())
        return {};
    if (keys.at(0).isDigit())
        return NumberFromTyped(keys, 12);
    const QLocale english(QLocale::English);
    for (int m = 1; m <= 12; ++m) {
        for (const QString& name :
             {locale.monthName(m, QLocale::ShortFormat), locale.standaloneMonthName(m, QLocale::ShortFormat),
              locale.monthName(m, QLocale::LongFormat), locale.standaloneMonthName(m, QLocale::LongFormat),
              english.monthName(m, QLocale::ShortFormat), english.monthName(m, QLocale::LongFormat)})
            if (name.startsWith(keys, Qt::CaseInsensitive))
                return {true, m, false};
    }
    return {};
}

Typed YearFromTyped(const QString& keys, int thisYear)
{
    if (keys.isEmpty() || keys.size() > 4
        || !std::all_of(keys.begin(), keys.end(), [](QChar c) { return c.isDigit(); }))
        return {};
    const int n = keys.toInt();
    switch (keys.size()) {
    case 2: return {true, Utils::WindowedYear(n, thisYear), false};
    case 4: return n > 0 ? Typed{true, n, true} : Typed{};
    default: return {true, 0, false};
    }
}

} // namespace zyDateTyping

namespace {

// Day `day` of the month, or the month's last day when it has fewer.
QDate DayIn(int year, int month, int day)
{
    const QDate first(year, month, 1);
    return first.addDays(std::min(day, first.daysInMonth()) - 1);
}

// The widest text a date edit of `format` can show in `locale`: each
// month's, its digits made the font's widest.
int WidestDateText(const QFontMetrics& fm, const QLocale& locale, const QString& format)
{
    QChar widestDigit = u'0';
    for (char16_t c = u'1'; c <= u'9'; ++c)
        if (fm.horizontalAdvance(QChar(c)) > fm.horizontalAdvance(widestDigit))
            widestDigit = QChar(c);
    int widest = 0;
    for (int m = 1; m <= 12; ++m) {
        QString text = locale.toString(QDate(2000, m, 1), format);
        for (QChar& c : text)
            if (c.isDigit())
                c = widestDigit;
        widest = std::max(widest, fm.horizontalAdvance(text));
    }
    return widest;
}

} // namespace

TzyDateEdit::TzyDateEdit(QWidget* parent)
    : QDateEdit(parent)
{
    lineEdit()->installEventFilter(this);
    // A text left not quite a date goes through fixup() when it is read.
    setCorrectionMode(CorrectToNearestValue);
}

QSize TzyDateEdit::sizeHint() const
{
    // Qt makes room for the earliest date's text alone: a wider one ("May"
    // where that has "Sep") scrolls in the edit, and its first digit is cut
    // off at the left edge.
    QSize size = QDateEdit::sizeHint();
    const QFontMetrics fm = lineEdit()->fontMetrics();
    const int earliest = fm.horizontalAdvance(textFromDateTime(minimumDateTime()));
    size.rwidth() += std::max(0, WidestDateText(fm, locale(), displayFormat()) - earliest);
    return size;
}

QString TzyDateEdit::TextDateRead(const QString& text) const
{
    const QDate meant = Utils::ReadDateText(text, locale(), QDate::currentDate().year());
    if (!meant.isValid() || meant < minimumDate() || meant > maximumDate())
        return {};
    return textFromDateTime(QDateTime(meant, time()));
}

// A date with a two-digit year (pasted, or what is left of a year edited in
// place) is read as a text date is. Qt refuses one whose year no four digits
// could make ("14": no year of its range begins so), and goes back to the
// date before from one they could ("24") when the edit is left or read.
QValidator::State TzyDateEdit::validate(QString& input, int& pos) const
{
    const QString given = input; // Qt's own reading pads the year with zeros
    const QValidator::State state = QDateEdit::validate(input, pos);
    if (state != QValidator::Invalid)
        return state;
    const QString read = TextDateRead(given);
    if (read.isEmpty())
        return state;
    input = read;
    pos = std::min(pos, int(input.size()));
    return QValidator::Acceptable;
}

void TzyDateEdit::fixup(QString& input) const
{
    // What reads as no date gives the date before, as Qt's correction to
    // the previous value would.
    const QString read = TextDateRead(input);
    input = read.isEmpty() ? textFromDateTime(dateTime()) : read;
}

void TzyDateEdit::ForgetKeys()
{
    m_keys.clear();
    m_moved = false;
}

void TzyDateEdit::focusInEvent(QFocusEvent* e)
{
    ForgetKeys();
    m_day = 0;
    QDateEdit::focusInEvent(e);
}

bool TzyDateEdit::eventFilter(QObject* watched, QEvent* e)
{
    // The press has placed the caret; a plain click (not a drag over text)
    // selects the part it landed in.
    if (watched == lineEdit() && e->type() == QEvent::MouseButtonRelease
        && static_cast<QMouseEvent*>(e)->button() == Qt::LeftButton && !lineEdit()->hasSelectedText()) {
        ForgetKeys();
        setSelectedSection(currentSection());
    }
    return QDateEdit::eventFilter(watched, e);
}

void TzyDateEdit::MoveOn()
{
    // The way Tab goes: the part left is read, the next one selected. The
    // last part keeps the focus.
    if (currentSectionIndex() + 1 < sectionCount())
        focusNextPrevChild(true);
}

void TzyDateEdit::keyPressEvent(QKeyEvent* e)
{
    const bool plain = !(e->modifiers() & ~(Qt::ShiftModifier | Qt::KeypadModifier));
    const QChar key = plain && e->text().size() == 1 ? e->text().at(0) : QChar();
    if (key == u'.' || key == u'/' || key == u'-') {
        if (!m_moved)
            MoveOn();
        ForgetKeys();
        m_moved = true;
        e->accept();
        return;
    }
    const Section part = currentSection();
    if (key.isLetterOrNumber() && (part == DaySection || part == MonthSection || part == YearSection)) {
        TypeIntoPart(part, key);
        e->accept();
        return;
    }
    ForgetKeys();
    m_day = 0;
    QDateEdit::keyPressEvent(e);
}

void TzyDateEdit::TypeIntoPart(Section part, QChar key)
{
    const auto read = [&](const QString& keys) {
        switch (part) {
        case MonthSection: return zyDateTyping::MonthFromTyped(keys, locale());
        case DaySection: return zyDateTyping::NumberFromTyped(keys, 31);
        default: return zyDateTyping::YearFromTyped(keys, QDate::currentDate().year());
        }
    };
    QString keys = m_keys + key;
    zyDateTyping::Typed t = read(keys);
    if (!t.valid) { // "13" in the month: the 3 starts again
        keys = key;
        t = read(keys);
    }
    ForgetKeys();
    if (!t.valid)
        return;
    m_keys = keys;
    if (t.value) {
        if (part == DaySection)
            m_day = t.value;
        // The day typed stays the day meant while the month and year are
        // typed after it (31 February is shown as the 28th, and is the 31st
        // again once March is typed).
        const QDate d = date();
        const QDate meant = DayIn(part == YearSection ? t.value : d.year(), part == MonthSection ? t.value : d.month(),
                                  m_day ? m_day : d.day());
        if (meant >= minimumDate() && meant <= maximumDate())
            setDate(meant);
    }
    // Selected again after every key, so that the part shows whole (never
    // a year's first digits alone) and the next key goes on into it.
    setSelectedSection(part);
    if (t.complete) {
        MoveOn();
        m_keys.clear();
        m_moved = true;
    }
}
