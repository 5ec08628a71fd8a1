#include "app/singleinstance.h"

#include "shared/filenames.h"

#include <QMetaObject>

namespace kelvane {
namespace {

// How long the serving thread waits before it looks whether it should
// stop: what ending the program may wait for it.
constexpr std::chrono::milliseconds kServeSlice{100};

} // namespace

SingleInstance::SingleInstance(std::string endpoint, QObject *parent)
    : QObject(parent), m_endpoint(std::move(endpoint))
{
}

SingleInstance::~SingleInstance()
{
    m_serving = {};
}

os::HandOverOutcome SingleInstance::handOver(const std::string &endpoint, const QString &file, int timeoutMs)
{
    return os::handOver(endpoint, fileNameToBytes(file), std::chrono::milliseconds(timeoutMs));
}

bool SingleInstance::listen()
{
    Result<std::unique_ptr<os::HandOverServer>> server = os::HandOverServer::listen(m_endpoint);
    if (!server)
        return false;
    m_server = std::move(server.value());
    m_serving = std::jthread([this, &server = *m_server](std::stop_token stop) {
        while (!stop.stop_requested()) {
            for (const std::string &message : server.serve(kServeSlice)) {
                const QString file = fileNameFromBytes(message);
                QMetaObject::invokeMethod(this, [this, file] { Q_EMIT requested(file); }, Qt::QueuedConnection);
            }
        }
    });
    return true;
}

} // namespace kelvane
