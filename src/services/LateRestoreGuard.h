#pragma once
// Whether a report of a restored form's window elsewhere is the window
// manager's own restore, made late, to be put back once. A busy machine may
// hold the manager between the restored state it writes and the move it
// makes: the program meanwhile puts the form back where it stood, and the
// manager's move comes after, onto the monitor it kept the window on. Any
// other move of the window (the user's, a pager's, the program's own) is
// left alone. Screen pixels throughout; no widget and no server here: the
// keeper (FramePlace) feeds the restore, its placings and the reports in.
#include "FormPlaceRule.h"

#include <QList>
#include <QMargins>
#include <QRect>
#include <optional>

class LateRestoreGuard {
public:
    // A restore put the client area at `put`; `atNow`, where the server had
    // it then. Standing there already, the manager has made its restore.
    void Restored(const QRect& put, const std::optional<QRect>& atNow);
    // The program put the client area at `client` since: on the restore's
    // monitor that is the place to keep; elsewhere the restore is past.
    void Placed(const QRect& client, const QList<FormPlaceRule::Screen>& screens);
    // The user's hand on the window, or the window no longer shown in the
    // normal state: the restore is past.
    void Over() { m_to.reset(); }
    // The manager reported the client area at `client`, its frame of the
    // maximised thickness `maximised` round it were the window maximised;
    // `current`: made once the program's last placing had reached the
    // server. Where the window is to be put back, once.
    std::optional<QRect> Reported(const QRect& client, const QMargins& maximised, bool current,
                                  const QList<FormPlaceRule::Screen>& screens);
    bool Armed() const { return m_to.has_value(); }

private:
    // Where the client area is to stand until the manager is seen to have
    // made its restore.
    std::optional<QRect> m_to;
};
