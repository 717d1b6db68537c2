#pragma once
// Our stand-in for the registry: per-user keys persist in an INI file in the
// user's config folder, machine keys (read-only) come from MachineKeys.
#include <QDeadlineTimer>
#include <QString>
#include <QStringList>
#include <QVariant>
#include <functional>
#include <stdexcept>

namespace platform {

enum class RootKey { CurrentUser, ClassesRoot, LocalMachine };

// Raised for a value of the wrong type and for refused writes, as the
// registry class of the original platform did.
class RegistryError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

enum class ValueType { None, String, DWord };

// Whose values an occasion writes: what the user changed (a dialog's OK, a
// form's place), or only the program's own, what it read and made of it
// (the start's write-back of its values and defaults, the place the
// program's end leaves the main form at).
enum class WritesOf { User, Program };

struct RegValue {
    ValueType type = ValueType::None;
    QString text;
    quint32 dword = 0;
};

class IKeyStore {
public:
    virtual ~IKeyStore() = default;
    // False when the key cannot be opened (does not exist).
    virtual bool keyExists(RootKey root, const QString& key) = 0;
    virtual RegValue read(RootKey root, const QString& key, const QString& name) = 0;
    virtual void write(RootKey root, const QString& key, const QString& name, const RegValue& value) = 0;

    // Writes between a begin and its commit reach the store together, at the
    // outermost commit; a refusal known at once is raised there (the default
    // store's disk answers later: see setWriteFailureHandler). An inner commit hands its
    // writes to the occasion around it; a discard drops what its own occasion
    // wrote (inner ones it took in included) and keeps what the occasions
    // around it wrote. The outermost commit says whose values they are.
    // Stores without occasions write at once.
    virtual void beginWrites() {}
    virtual void commitWrites(WritesOf) {}
    virtual void discardWrites() {}

    // Waits until what was handed to the disk has landed (or failed), at
    // most until the deadline; false when a write is still under way. Stores
    // that write at once have nothing to wait for.
    virtual bool waitForWrites(QDeadlineTimer) { return true; }
};

// One occasion of writes (a dialog's OK, a form's place, the end of
// start-up): its writes reach the store as one, at commit(), which raises a
// write the store refuses at once. Left without commit, its writes are dropped, also when it
// is inside another occasion, whose other writes stand. Whose values they
// are counts only for the outermost one.
class KeyStoreWrites {
public:
    explicit KeyStoreWrites(WritesOf of = WritesOf::User);
    ~KeyStoreWrites();
    KeyStoreWrites(const KeyStoreWrites&) = delete;
    KeyStoreWrites& operator=(const KeyStoreWrites&) = delete;
    void commit();

private:
    IKeyStore* m_store;
    WritesOf m_of;
    bool m_open = true;
};

// The store in use; the default one keeps HKEY_CURRENT_USER in
// $XDG_CONFIG_HOME/Kelvane/Tarvo ZOL Lumo.ini and answers machine keys
// through MachineKeys.
IKeyStore& keyStore();
// Replaces the store (tests); nullptr restores the default.
void setKeyStore(IKeyStore* store);

// Path of the per-user file of the default store. The default store reads
// the file once (again only when it changed on the disk) and writes it whole
// and atomically once per occasion. The writing runs on a thread of its own,
// from a copy of the values taken at the commit: reads see the new values at
// once, the writes land in their order, and a write still waiting when a
// newer one comes gives way to it (each holds the whole file). The values of
// a write the disk refused go again with the next occasion's, changed or
// not, until a write lands. A file there that cannot be read (no rights to
// it, another user's) is never written over in the run: the first read that
// meets it raises the system's reason and says the program goes on with its
// defaults, saving no change to the file until it can be read; the later
// reads answer as of an empty file with the writes since. Every write is
// refused for that reason: one of the user's is told as the disk's refusals
// are, the program's own in silence (they hold nothing the user changed).
// A link on the way that leads into a folder that is not there is refused
// naming that folder; a missing settings folder is made, but none where a
// link leads.
QString userStoreFile();

// Removes what rewrites of the default store cut short left beside its file
// (the file's name with the marked temporary suffix ".~" and six letters or
// digits), nothing unmarked; for the start, before the store writes.
void removeStoreLeftovers();

// Who hears the writes the disk refused (their reasons), on the thread of the
// application's loop; without one, a refusal is a warning on the log. A
// refusal is told once: the same reason again, before a write lands, is not
// told, nor one a write landed after before it was told, nor anything once
// finishWrites has given the end's word (see StoreRefusals.h).
using WriteFailure = std::function<void(const QStringList& reasons)>;
void setWriteFailureHandler(WriteFailure handler);
// For the end of the program, once its loop has ended: waits for the last
// write until the deadline, and returns why the values set are not on the
// disk as they stand then (the last write's refusal, or `lateReason` when
// the deadline passed with a write not landed); empty when they are.
// Refusals not told yet are not told apart, nor any after it.
QStringList finishWrites(QDeadlineTimer deadline, const QString& lateReason);

} // namespace platform
