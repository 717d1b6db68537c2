#pragma once
// TzyDateEdit: a date edit that takes typing as the date pickers users know
// do. Qt's own edit places a caret where it is clicked, so typed digits land
// inside a part and the whole text is refused; it moves on only at the
// display format's own separator, even right after a part that filled itself
// and moved on; its day part moves on after "3" while February shows; and its
// month names part takes no number and no name but the locale's; its
// four-digit year part shows the digits typed so far ("1") and reads "14"
// as the year 14. Here a click selects the part under it, so that keys
// replace it; '.', '/' and '-' move on to the next part (after a part that
// moved on by itself, the separator only confirms the move); the month part
// takes the month's number or the start of its name, the locale's or
// English; the year takes four digits, or two read as a year in a text date
// is (the hundred years around this one), also in a date pasted or left in
// the text, which Qt refuses or drops; and a day typed stays the day
// meant while the month and year are typed after it (31, shown as 30 while
// April shows, is 31 again once May is typed). Qt sizes the edit for its
// earliest date's text; here for the widest date's.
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
// Digits for a year: two name the year `Utils::WindowedYear` reads around
// `thisYear` and wait for two more; four name that year, and complete the
// part; one or three name none yet.
Typed YearFromTyped(const QString& keys, int thisYear);

} // namespace zyDateTyping

class TzyDateEdit : public QDateEdit {
    Q_OBJECT
public:
    explicit TzyDateEdit(QWidget* parent = nullptr);
    // Room for every date's text, whichever month it names.
    QSize sizeHint() const override;
    QValidator::State validate(QString& input, int& pos) const override;
    void fixup(QString& input) const override;

protected:
    void keyPressEvent(QKeyEvent* e) override;
    void focusInEvent(QFocusEvent* e) override;
    bool eventFilter(QObject* watched, QEvent* e) override;

private:
    void TypeIntoPart(Section part, QChar key);
    // `text` read as a date in a text is, in this edit's own format; empty
    // when it is no date the edit can show.
    QString TextDateRead(const QString& text) const;
    void MoveOn();
    void ForgetKeys();

    QString m_keys;       // the keys typed so far into the part now selected
    int m_day = 0;        // the day typed since the focus came, 0 none
    bool m_moved = false; // the last key moved on to the part now selected
};
