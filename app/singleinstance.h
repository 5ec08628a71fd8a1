#pragma once

// One running program per user. The first start listens on this user's
// private hand-over channel (model/os/handover.h); a later start hands its
// file (or nothing) to it and ends, and the running program comes to the
// front and opens the file. The running program acknowledges before it
// acts, so the second start never waits on a question the first one asks.
//
// The message is the file name's bytes as the system has them (see
// shared/filenames.h), or nothing.

#include "model/os/handover.h"

#include <QObject>
#include <QString>

#include <memory>
#include <string>
#include <thread>

namespace kelvane {

class SingleInstance : public QObject {
    Q_OBJECT
public:
    explicit SingleInstance(std::string endpoint, QObject *parent = nullptr);
    ~SingleInstance() override;

    // Asks the program listening at `endpoint` to come to the front and
    // open `file` (when not empty).
    static os::HandOverOutcome handOver(const std::string &endpoint, const QString &file, int timeoutMs = 5000);

    // Starts listening, replacing a socket nobody listens on. False when
    // the channel cannot be had; the program then simply runs on its own.
    bool listen();
    const std::string &endpoint() const { return m_endpoint; }

Q_SIGNALS:
    // A later start asked for the front; `file` is empty or absolute.
    void requested(const QString &file);

private:
    std::string m_endpoint;
    std::unique_ptr<os::HandOverServer> m_server;
    // Waits for requests away from the event loop; declared after the
    // server, so it stops before the server goes.
    std::jthread m_serving;
};

} // namespace kelvane
