#pragma once
// Which refusals of the preferences' writes the user hears. A refusal is told
// once: while the disk goes on refusing for the same reason, the occasions
// after it try again without a word; a write that lands ends it, so that a
// later refusal is told again. At the end, values still unsaved (the last
// write refused, or not landed within the end's bound) are told once more.
#include <QString>
#include <QStringList>

namespace platform {

class StoreRefusals {
public:
    // A write refused for `reason`: true when the user is to hear of it.
    bool refused(const QString& reason);
    // A write landed: the values held are on the disk.
    void landed();
    // Why the values held are not on the disk at the end: `lateReason` when
    // the end's bound passed with a write not landed, else the last
    // refusal's reason while no write landed since; empty when they are.
    QStringList unsavedAtEnd(bool landedInTime, const QString& lateReason) const;

private:
    QStringList m_told;
    QString m_unsavedBecause;
};

} // namespace platform
