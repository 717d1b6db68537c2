#pragma once
// What the user hears of the preferences' file failing. A refusal of a write
// is told once: while the disk goes on refusing for the same reason, the
// occasions after it try again without a word; a write that lands ends it,
// so that a later refusal is told again, and drops a telling still to come
// (the values are on the disk by then). A file that cannot be read is told
// by the first read that meets it. At the end, values still unsaved (the
// last write refused, or one still under way at the end's bound) are told
// once more, and from then on nothing else is told.
#include <QString>
#include <QStringList>

namespace platform {

class StoreRefusals {
public:
    // A write refused for `reason`: true when a telling is to be posted (one
    // that was posted and has not run yet takes this reason with it).
    bool refused(const QString& reason);
    // A write landed: the values held are on the disk.
    void landed();
    // The posted telling runs: the reasons to tell now, if any still hold.
    QStringList toTell();

    // The file is read anew: a failure of this reading is told again.
    void reading();
    // A read met a file that cannot be read: true when the reader is to
    // hear it (the first such read since the file was read anew).
    bool unreadable();

    // The end's word, decided once: why the values held are not on the disk
    // (`lateReason` when a write is still under way, else the last refusal's
    // reason while no write landed since); empty when they are.
    QStringList end(bool writeUnderWay, const QString& lateReason);

private:
    QStringList m_told;
    QStringList m_untold;
    bool m_posted = false;
    QString m_unsavedBecause;
    bool m_unreadableTold = false;
    bool m_ended = false;
};

} // namespace platform
