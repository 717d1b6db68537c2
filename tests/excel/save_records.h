// The records a save keeps in the temporary folder of what it leaves beside
// an Output File, for a later start to remove: those of this program, and a
// guard that removes, as a test ends, the ones made since it began.
#pragma once

#include "LoOurFolders.h"

#include <QDir>
#include <QFile>
#include <QStringList>

inline QStringList ownRecords()
{
    return QDir::temp().entryList({"zol-saving-" + lo::ownerTag() + "-*"}, QDir::Files | QDir::Hidden);
}

class RecordsDropped {
public:
    RecordsDropped() : m_before(ownRecords()) {}
    ~RecordsDropped()
    {
        for (const QString& r : ownRecords())
            if (!m_before.contains(r))
                QFile::remove(QDir::temp().filePath(r));
    }
    RecordsDropped(const RecordsDropped&) = delete;
    RecordsDropped& operator=(const RecordsDropped&) = delete;
    // The records there were as it began.
    const QStringList& before() const { return m_before; }

private:
    QStringList m_before;
};
