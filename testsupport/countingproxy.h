// A loopback TCP relay in front of a server that counts the connections it
// takes: a test that points a client at it learns how often the client
// connected, whatever other processes do on the same server.
#pragma once

#include <arpa/inet.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <atomic>
#include <mutex>
#include <thread>
#include <vector>

namespace tlytest {

class CountingProxy {
 public:
  // Relays to the loopback port `target`.
  explicit CountingProxy(int target) : m_nTarget(target) {
    if (::pipe(m_stop) != 0) return;
    m_fd = ::socket(AF_INET, SOCK_STREAM, 0);
    sockaddr_in a = Loopback(0);
    socklen_t len = sizeof a;
    if (m_fd < 0 || ::bind(m_fd, reinterpret_cast<sockaddr*>(&a), len) != 0 || ::listen(m_fd, 8) != 0 ||
        ::getsockname(m_fd, reinterpret_cast<sockaddr*>(&a), &len) != 0)
      return;
    m_nPort = ntohs(a.sin_port);
    m_accept = std::thread([this] { Serve(); });
  }
  ~CountingProxy() {
    if (m_stop[1] >= 0) (void)!::write(m_stop[1], "x", 1);
    if (m_accept.joinable()) m_accept.join();
    for (std::thread& t : m_relays) t.join();
    for (int fd : {m_fd, m_stop[0], m_stop[1]})
      if (fd >= 0) ::close(fd);
  }
  CountingProxy(const CountingProxy&) = delete;
  CountingProxy& operator=(const CountingProxy&) = delete;

  // 0 when no socket could be made.
  int Port() const { return m_nPort; }
  // The connections taken so far.
  int Accepted() const { return m_nAccepted; }

 private:
  static sockaddr_in Loopback(int port) {
    sockaddr_in a{};
    a.sin_family = AF_INET;
    a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    a.sin_port = htons(static_cast<uint16_t>(port));
    return a;
  }

  // Polls the listener and the stop pipe.
  void Serve() {
    for (;;) {
      pollfd p[2] = {{m_fd, POLLIN, 0}, {m_stop[0], POLLIN, 0}};
      if (::poll(p, 2, -1) < 0 || p[1].revents) return;
      const int client = ::accept(m_fd, nullptr, nullptr);
      if (client < 0) continue;
      ++m_nAccepted;
      const int server = ::socket(AF_INET, SOCK_STREAM, 0);
      sockaddr_in a = Loopback(m_nTarget);
      if (server < 0 || ::connect(server, reinterpret_cast<sockaddr*>(&a), sizeof a) != 0) {
        if (server >= 0) ::close(server);
        ::close(client);
        continue;
      }
      m_relays.emplace_back([this, client, server] { Relay(client, server); });
    }
  }

  // Copies both ways until either side closes or the proxy stops.
  void Relay(int client, int server) {
    char buf[16384];
    for (bool open = true; open;) {
      pollfd p[3] = {{client, POLLIN, 0}, {server, POLLIN, 0}, {m_stop[0], POLLIN, 0}};
      if (::poll(p, 3, -1) < 0 || p[2].revents) break;
      for (int i = 0; i < 2 && open; ++i) {
        if (!p[i].revents) continue;
        const ssize_t n = ::read(p[i].fd, buf, sizeof buf);
        open = n > 0 && WriteAll(p[1 - i].fd, buf, static_cast<size_t>(n));
      }
    }
    ::close(client);
    ::close(server);
  }

  static bool WriteAll(int fd, const char* data, size_t size) {
    while (size > 0) {
      const ssize_t n = ::send(fd, data, size, MSG_NOSIGNAL);
      if (n <= 0) return false;
      data += n;
      size -= static_cast<size_t>(n);
    }
    return true;
  }

  int m_nTarget;
  int m_fd = -1;
  int m_stop[2] = {-1, -1};
  int m_nPort = 0;
  std::atomic<int> m_nAccepted{0};
  std::thread m_accept;
  std::vector<std::thread> m_relays;  // the accept thread's alone until it ends
};

}  // namespace tlytest
