// The servers that mail-servers.sh started around the run: their ports and folders, which come
// in the environment, and the users' mailboxes, filled as a delivery fills them.
#pragma once

#include <algorithm>
#include <array>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <string_view>
#include <vector>

namespace tessaly::mail_test {

// What mail-servers.sh exports; a run without them is not a run against the servers.
inline constexpr std::array kServerVariables{"TESSALY_SMTP_PORT",     "TESSALY_SMTP_REJECT_PORT",
                                             "TESSALY_SMTP_DUMP",     "TESSALY_SMTP_TLS_PORT",
                                             "TESSALY_SMTP_TLS_DUMP", "TESSALY_POP3_PORT",
                                             "TESSALY_POP3S_PORT",    "TESSALY_MAILDIR",
                                             "TESSALY_TEST_CA",       "TESSALY_UNTRUSTED_TLS_PORT"};

inline std::string Variable(const char* name) {
    const char* value = std::getenv(name);
    return value == nullptr ? std::string() : std::string(value);
}

inline int ServerPort(const char* name) {
    return std::atoi(Variable(name).c_str());
}

// Wine shows the Unix root as drive Z:.
inline std::string WindowsPath(std::string_view unixPath) {
    std::string path = "Z:" + std::string(unixPath);
    std::replace(path.begin(), path.end(), '/', '\\');
    return path;
}

// A folder or file that mail-servers.sh named, as Windows code reaches it.
inline std::filesystem::path ServerPath(const char* name) {
    return std::filesystem::path(WindowsPath(Variable(name)));
}

// Puts a message into a user's mailbox the way a delivery does: written in tmp/, then moved into
// new/, so the server never sees half of it.
inline void DeliverToMailbox(const std::string& user, const std::string& name,
                             std::string_view message) {
    const std::filesystem::path mailbox = ServerPath("TESSALY_MAILDIR") / user;
    const std::filesystem::path partial = mailbox / "tmp" / name;
    {
        std::ofstream file(partial, std::ios::binary);
        file.write(message.data(), static_cast<std::streamsize>(message.size()));
    }
    std::filesystem::rename(partial, mailbox / "new" / name);
}

// A user's mailbox with these messages and no others.
inline void ReplaceMailbox(const std::string& user, const std::vector<std::string>& messages) {
    const std::filesystem::path mailbox = ServerPath("TESSALY_MAILDIR") / user;
    for (const char* folder : {"new", "cur"}) {
        for (const auto& entry : std::filesystem::directory_iterator(mailbox / folder)) {
            std::filesystem::remove(entry.path());
        }
    }
    for (size_t i = 0; i < messages.size(); ++i) {
        DeliverToMailbox(user, "message" + std::to_string(i), messages[i]);
    }
}

inline size_t MailboxSize(const std::string& user) {
    const std::filesystem::path mailbox = ServerPath("TESSALY_MAILDIR") / user;
    size_t count = 0;
    for (const char* folder : {"new", "cur"}) {
        count +=
            static_cast<size_t>(std::distance(std::filesystem::directory_iterator(mailbox / folder),
                                              std::filesystem::directory_iterator()));
    }
    return count;
}

} // namespace tessaly::mail_test
