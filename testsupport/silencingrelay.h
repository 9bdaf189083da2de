// A loopback port in front of a server that passes connections through until
// it is told to fall silent. From then on it takes each new connection and
// never answers it, as a hung server does, while the connections it already
// passes through go on. Ending it closes every connection it holds. It counts
// the connections it takes, so a test learns how often a client connected
// whatever other processes do on the same server.
#pragma once

#include <arpa/inet.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <atomic>
#include <cstddef>
#include <cstdint>
#include <string>
#include <thread>
#include <utility>
#include <vector>

namespace tlytest {

class SilencingRelay {
 public:
  // The server at 127.0.0.1 and `port`.
  explicit SilencingRelay(int port) : m_nTarget(port) {
    if (::pipe(m_wake) != 0) return;
    m_listen = ::socket(AF_INET, SOCK_STREAM, 0);
    sockaddr_in a = Loopback(0);
    socklen_t len = sizeof a;
    if (m_listen < 0 || ::bind(m_listen, reinterpret_cast<sockaddr*>(&a), len) != 0 ||
        ::listen(m_listen, 64) != 0 || ::getsockname(m_listen, reinterpret_cast<sockaddr*>(&a), &len) != 0)
      return;
    m_nPort = ntohs(a.sin_port);
    m_thread = std::thread([this] { Loop(); });
  }
  ~SilencingRelay() {
    if (m_thread.joinable()) {
      const char stop = 0;
      (void)!::write(m_wake[1], &stop, 1);
      m_thread.join();
    }
    for (const auto& [a, b] : m_pairs) ::close(a), ::close(b);
    for (int fd : m_held) ::close(fd);
    for (int fd : {m_listen, m_wake[0], m_wake[1]})
      if (fd >= 0) ::close(fd);
  }
  SilencingRelay(const SilencingRelay&) = delete;
  SilencingRelay& operator=(const SilencingRelay&) = delete;

  // 0 when the relay could not be set up.
  int Port() const { return m_nPort; }
  void Silence() { m_bSilent = true; }
  // The connections taken since the relay fell silent.
  size_t HeldCount() const { return m_nHeld; }
  // Every connection taken so far, passed through or held.
  int Accepted() const { return m_nAccepted; }

 private:
  static sockaddr_in Loopback(int port) {
    sockaddr_in a{};
    a.sin_family = AF_INET;
    a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    a.sin_port = htons(static_cast<uint16_t>(port));
    return a;
  }

  void Accept() {
    const int fd = ::accept(m_listen, nullptr, nullptr);
    if (fd < 0) return;
    ++m_nAccepted;
    if (m_bSilent) {
      m_held.push_back(fd);
      ++m_nHeld;
      return;
    }
    const int up = ::socket(AF_INET, SOCK_STREAM, 0);
    sockaddr_in a = Loopback(m_nTarget);
    if (up < 0 || ::connect(up, reinterpret_cast<sockaddr*>(&a), sizeof a) != 0) {
      if (up >= 0) ::close(up);
      ::close(fd);
      return;
    }
    m_pairs.emplace_back(fd, up);
  }

  // Passes what is waiting on `from` to `to`; false when either side ended.
  static bool Pass(int from, int to) {
    char buf[16384];
    const ssize_t n = ::read(from, buf, sizeof buf);
    if (n <= 0) return false;
    for (ssize_t done = 0; done < n;) {
      const ssize_t w = ::write(to, buf + done, static_cast<size_t>(n - done));
      if (w <= 0) return false;
      done += w;
    }
    return true;
  }

  void Loop() {
    for (;;) {
      std::vector<pollfd> fds{{m_wake[0], POLLIN, 0}, {m_listen, POLLIN, 0}};
      for (const auto& [a, b] : m_pairs) {
        fds.push_back({a, POLLIN, 0});
        fds.push_back({b, POLLIN, 0});
      }
      if (::poll(fds.data(), fds.size(), -1) < 0) continue;
      if (fds[0].revents) return;
      if (fds[1].revents & POLLIN) Accept();
      // Pairs taken by this round's accept come after those polled.
      for (size_t i = 0, p = 0; p < fds.size() / 2 - 1; ++p) {
        const pollfd& a = fds[2 + 2 * p];
        const pollfd& b = fds[3 + 2 * p];
        bool open = true;
        if (a.revents) open = Pass(a.fd, b.fd);
        if (open && b.revents) open = Pass(b.fd, a.fd);
        if (open) {
          ++i;
        } else {
          ::close(a.fd);
          ::close(b.fd);
          m_pairs.erase(m_pairs.begin() + static_cast<std::ptrdiff_t>(i));
        }
      }
    }
  }

  int m_nTarget;
  int m_nPort = 0;
  int m_listen = -1;
  int m_wake[2] = {-1, -1};
  std::atomic<bool> m_bSilent{false};
  std::atomic<size_t> m_nHeld{0};
  std::atomic<int> m_nAccepted{0};
  std::vector<std::pair<int, int>> m_pairs;
  std::vector<int> m_held;
  std::thread m_thread;
};

}  // namespace tlytest
