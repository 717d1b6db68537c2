#pragma once
// TzyDateEdit: a date edit that takes typing as the date pickers users know
// do. Qt's own edit places a caret where it is clicked, so typed digits land
// inside a part and the whole text is refused; it moves on only at the
// display format's own separator, even right after a part that filled itself
// and moved on; its day part moves on after "3" while February shows; and its
// month names part takes no number and no name but the locale's. Here a
// click selects the part under it, so that keys replace it; '.', '/' and '-'
// move on to the next part (after a part that moved on by itself, the
// separator only confirms the move); the month part takes the month's number
// or the start of its name, the locale's or English; and a day typed stays
// the day meant while the month and year are typed after it (31, shown as 30
// while April shows, is 31 again once May is typed).
#include <QDateEdit>
#include <QString>

class QLocale;

namespace zyDateTyping {

// What the keys typed so far into a part name.
struct Typed {
    bool valid = false;    // a value, or the start of one ("0")
    int value = 0;         // 0 while the keys name none yet
    bool complete = false; // no further key could name another value
};
// Digits for a part of 1 .. max (max < 100): one or two, with or without a
// leading zero; a digit that could still take a second one waits for it.
Typed NumberFromTyped(const QString& keys, int max);
// Digits as NumberFromTyped with 12, or the start of a month's name, its
// short or long name in `locale` or in English, case aside; the first month
// that fits wins ("Ma" is March). A name never completes the part.
Typed MonthFromTyped(const QString& keys, const QLocale& locale);

} // namespace zyDateTyping

class TzyDateEdit : public QDateEdit {
    Q_OBJECT
public:
    explicit TzyDateEdit(QWidget* parent = nullptr);

protected:
    void keyPressEvent(QKeyEvent* e) override;
    void focusInEvent(QFocusEvent* e) override;
    bool eventFilter(QObject* watched, QEvent* e) override;

private:
    void TypeDayOrMonth(Section part, QChar key);
    void KeepTypedDay();
    void MoveOn();
    void ForgetKeys();

    QString m_keys;        // the keys typed so far into the day or month part
    int m_day = 0;         // the day typed since the focus came, 0 none
    bool m_moved = false;  // the last key moved on to the part now selected
    bool m_typing = false; // the last key was typed into the part now current
};
