#include "zyDateEdit.h"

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

} // namespace zyDateTyping

namespace {

// Day `day` of the month, or the month's last day when it has fewer.
QDate DayIn(int year, int month, int day)
{
    const QDate first(year, month, 1);
    return first.addDays(std::min(day, first.daysInMonth()) - 1);
}

} // namespace

TzyDateEdit::TzyDateEdit(QWidget* parent)
    : QDateEdit(parent)
{
    lineEdit()->installEventFilter(this);
}

void TzyDateEdit::ForgetKeys()
{
    m_keys.clear();
    m_moved = false;
    m_typing = false;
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
    if (key.isLetterOrNumber()) {
        const Section part = currentSection();
        if (part == DaySection || part == MonthSection) {
            TypeDayOrMonth(part, key);
            e->accept();
            return;
        }
        // The year: the edit's own typing, the first key replacing the part.
        if (!m_typing && !lineEdit()->hasSelectedText())
            setSelectedSection(part);
        const int before = currentSectionIndex();
        QDateEdit::keyPressEvent(e);
        KeepTypedDay();
        m_keys.clear();
        m_moved = currentSectionIndex() != before;
        m_typing = !m_moved;
        return;
    }
    ForgetKeys();
    m_day = 0;
    QDateEdit::keyPressEvent(e);
}

void TzyDateEdit::TypeDayOrMonth(Section part, QChar key)
{
    const auto read = [&](const QString& keys) {
        return part == MonthSection ? zyDateTyping::MonthFromTyped(keys, locale())
                                    : zyDateTyping::NumberFromTyped(keys, 31);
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
        const QDate d = date();
        setDate(DayIn(d.year(), part == MonthSection ? t.value : d.month(), m_day ? m_day : d.day()));
        setSelectedSection(part);
    }
    if (t.complete) {
        MoveOn();
        m_keys.clear();
        m_moved = true;
    }
}

void TzyDateEdit::KeepTypedDay()
{
    // A year that fits the day typed (29 February) gets it back.
    if (!m_day)
        return;
    const QDate d = date();
    const QDate meant = DayIn(d.year(), d.month(), m_day);
    if (meant != d)
        setDate(meant);
}
