#include "Peers.h"

#include <arpa/inet.h>
#include <fcntl.h>
#include <netinet/in.h>
#include <poll.h>
#include <signal.h>
#include <spawn.h>
#include <sys/socket.h>
#include <sys/wait.h>
#include <unistd.h>

#include <array>
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <stdexcept>

#include <asio.hpp>

extern char** environ;

using asio::ip::tcp;

namespace {

const auto kLoopback = asio::ip::make_address_v4("127.0.0.1");

}  // namespace

struct Peer::Impl {
  explicit Impl(Peer& p) : self(p), acceptor(io, tcp::endpoint(kLoopback, 0)) { Accept(); }
  struct Conn {
    explicit Conn(tcp::socket s) : socket(std::move(s)) {}
    tcp::socket socket;
    std::array<char, 4096> in{};
    std::string received;
    bool gone = false;
  };
  Peer& self;
  asio::io_context io;
  tcp::acceptor acceptor;
  std::vector<std::unique_ptr<Conn>> conns;

  void Accept() {
    acceptor.async_accept([this](const std::error_code& ec, tcp::socket s) {
      if (ec) return;
      conns.push_back(std::make_unique<Conn>(std::move(s)));
      const size_t i = conns.size() - 1;
      Read(*conns[i]);
      if (!self.greeting.empty()) self.Send(i, self.greeting);
      Accept();
    });
  }
  void Read(Conn& c) {
    c.socket.async_read_some(asio::buffer(c.in), [this, &c](const std::error_code& ec, size_t n) {
      if (ec) {
        c.gone = true;
        return;
      }
      c.received.append(c.in.data(), n);
      Read(c);
    });
  }
};

Peer::Peer() : impl_(std::make_unique<Impl>(*this)) {}
Peer::~Peer() = default;
uint16_t Peer::Port() const { return impl_->acceptor.local_endpoint().port(); }
void Peer::Step() {
  if (impl_->io.stopped()) impl_->io.restart();
  impl_->io.poll();
}
size_t Peer::Count() const { return impl_->conns.size(); }
const std::string& Peer::Received(size_t i) const { return impl_->conns.at(i)->received; }
bool Peer::Gone(size_t i) const { return impl_->conns.at(i)->gone; }
void Peer::Send(size_t i, const std::string& bytes) {
  std::error_code ignored;
  asio::write(impl_->conns.at(i)->socket, asio::buffer(bytes), ignored);
}
void Peer::Close(size_t i) {
  std::error_code ignored;
  auto& s = impl_->conns.at(i)->socket;
  s.shutdown(tcp::socket::shutdown_both, ignored);
  s.close(ignored);
}

struct RawIrc::Impl {
  explicit Impl(RawIrc& r) : self(r), socket(io) {}
  RawIrc& self;
  asio::io_context io;
  tcp::socket socket;
  std::array<char, 4096> in{};
  std::string partial;
  void Read() {
    socket.async_read_some(asio::buffer(in), [this](const std::error_code& ec, size_t n) {
      if (ec) return;
      partial.append(in.data(), n);
      size_t lf;
      while ((lf = partial.find('\n')) != std::string::npos) {
        std::string line = partial.substr(0, lf);
        partial.erase(0, lf + 1);
        if (!line.empty() && line.back() == '\r') line.pop_back();
        if (line.rfind("PING ", 0) == 0) self.Send("PONG " + line.substr(5));
        self.lines.push_back(line);
      }
      Read();
    });
  }
};

RawIrc::RawIrc(uint16_t port, const std::string& nick) : impl_(std::make_unique<Impl>(*this)) {
  impl_->socket.connect(tcp::endpoint(kLoopback, port));
  impl_->Read();
  Send("NICK " + nick);
  Send("USER raw 0 * :Raw user");
}
RawIrc::~RawIrc() = default;
void RawIrc::Send(const std::string& line) {
  std::error_code ignored;
  asio::write(impl_->socket, asio::buffer(line + "\r\n"), ignored);
}
void RawIrc::Step() {
  if (impl_->io.stopped()) impl_->io.restart();
  impl_->io.poll();
}
int RawIrc::Find(const std::vector<std::string>& parts, size_t from) const {
  for (size_t i = from; i < lines.size(); ++i) {
    bool all = true;
    for (const std::string& p : parts) all = all && lines[i].find(p) != std::string::npos;
    if (all) return int(i);
  }
  return -1;
}

HttpServer::HttpServer() {
  listener_ = socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
  sockaddr_in a{};
  a.sin_family = AF_INET;
  a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
  socklen_t len = sizeof a;
  if (listener_ < 0 || bind(listener_, reinterpret_cast<sockaddr*>(&a), sizeof a) != 0 || listen(listener_, 8) != 0 ||
      getsockname(listener_, reinterpret_cast<sockaddr*>(&a), &len) != 0)
    throw std::runtime_error("no port for the HTTP server");
  port_ = ntohs(a.sin_port);
  thread_ = std::thread([this] { Run(); });
}

HttpServer::~HttpServer() {
  stop_ = true;
  thread_.join();
  close(listener_);
}

void HttpServer::Set(int status, const std::string& body) {
  std::lock_guard<std::mutex> lock(m_);
  status_ = status;
  body_ = body;
}

std::vector<std::string> HttpServer::Targets() {
  std::lock_guard<std::mutex> lock(m_);
  return targets_;
}

void HttpServer::Run() {
  while (!stop_) {
    pollfd p{listener_, POLLIN, 0};
    if (poll(&p, 1, 20) <= 0) continue;
    const int c = accept4(listener_, nullptr, nullptr, SOCK_CLOEXEC);
    if (c < 0) continue;
    std::string request;
    char buf[2048];
    // The request head, a bounded wait.
    for (int i = 0; i < 250 && request.find("\r\n\r\n") == std::string::npos; ++i) {
      pollfd q{c, POLLIN, 0};
      if (poll(&q, 1, 20) <= 0) continue;
      const ssize_t n = recv(c, buf, sizeof buf, 0);
      if (n <= 0) break;
      request.append(buf, size_t(n));
    }
    std::string reply;
    {
      std::lock_guard<std::mutex> lock(m_);
      const size_t sp = request.find(' '), sp2 = request.find(' ', sp + 1);
      if (sp != std::string::npos && sp2 != std::string::npos) targets_.push_back(request.substr(sp + 1, sp2 - sp - 1));
      reply = "HTTP/1.1 " + std::to_string(status_) + " X\r\nContent-Length: " + std::to_string(body_.size()) +
              "\r\nConnection: close\r\n\r\n" + body_;
    }
    size_t sent = 0;
    while (sent < reply.size()) {
      const ssize_t n = send(c, reply.data() + sent, reply.size() - sent, MSG_NOSIGNAL);
      if (n <= 0) break;
      sent += size_t(n);
    }
    close(c);
  }
}

uint16_t ClosedPort() {
  asio::io_context io;
  tcp::acceptor a(io, tcp::endpoint(kLoopback, 0));
  return a.local_endpoint().port();
}

namespace {

std::string NgircdProgram() {
  for (const char* p : {"/usr/sbin/ngircd", "/usr/bin/ngircd", "/usr/local/sbin/ngircd"})
    if (access(p, X_OK) == 0) return p;
  return std::string();
}

bool Accepts(uint16_t port) {
  const int s = socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
  sockaddr_in a{};
  a.sin_family = AF_INET;
  a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
  a.sin_port = htons(port);
  const bool ok = connect(s, reinterpret_cast<sockaddr*>(&a), sizeof a) == 0;
  close(s);
  return ok;
}

}  // namespace

Ngircd::Ngircd() {
  const char* tmp = std::getenv("TMPDIR");
  std::string pattern = std::string(tmp && *tmp ? tmp : "/tmp") + "/kav-ngircd-XXXXXX";
  if (!mkdtemp(pattern.data())) {
    why_ = "no temporary folder";
    return;
  }
  dir_ = pattern;
  // The free port may be taken between our look and the daemon's bind.
  for (int attempt = 0; attempt < 3 && !Running(); ++attempt) StartOnce();
}

bool Ngircd::StartOnce() {
  const std::string program = NgircdProgram();
  if (program.empty()) {
    why_ = "ngircd is not installed";
    return false;
  }
  port_ = ClosedPort();
  const std::string conf = dir_ + "/ngircd.conf";
  {
    std::ofstream f(conf);
    f << "[Global]\nName = irc.kav.test\nInfo = lobby test\nAdminInfo1 = test\nAdminInfo2 = test\n"
         "AdminEMail = test@localhost\nListen = 127.0.0.1\nPorts = "
      << port_
      << "\nMotdPhrase = Welcome to the test lobby\n"
         "[Limits]\nMaxConnectionsIP = 0\nMaxPenaltyTime = 0\nPingTimeout = 300\n"
         "[Options]\nPAM = no\nIdent = no\nDNS = no\n";
  }
  const std::string log = dir_ + "/ngircd.log";
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_addopen(&actions, 0, "/dev/null", O_RDONLY, 0);
  posix_spawn_file_actions_addopen(&actions, 1, log.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
  posix_spawn_file_actions_adddup2(&actions, 1, 2);
  std::vector<std::string> args = {program, "--nodaemon", "--config", conf};
  std::vector<char*> argv;
  for (auto& a : args) argv.push_back(a.data());
  argv.push_back(nullptr);
  pid_t pid = -1;
  const int rc = posix_spawn(&pid, program.c_str(), &actions, nullptr, argv.data(), environ);
  posix_spawn_file_actions_destroy(&actions);
  if (rc != 0) {
    why_ = "ngircd did not start";
    return false;
  }
  pid_ = pid;
  // Ready when the port accepts: a bounded wait.
  for (int i = 0; i < 500; ++i) {
    int status = 0;
    if (waitpid(pid_, &status, WNOHANG) == pid_) {
      pid_ = -1;
      why_ = "ngircd ended at start";
      return false;
    }
    if (Accepts(port_)) return true;
    usleep(20000);
  }
  Stop();
  why_ = "ngircd did not listen";
  return false;
}

void Ngircd::Stop() {
  if (pid_ <= 0) return;
  kill(pid_, SIGTERM);
  int status = 0;
  for (int i = 0; i < 250; ++i) {
    if (waitpid(pid_, &status, WNOHANG) == pid_) {
      pid_ = -1;
      return;
    }
    usleep(20000);
  }
  kill(pid_, SIGKILL);
  waitpid(pid_, &status, 0);
  pid_ = -1;
}

Ngircd::~Ngircd() {
  Stop();
  std::error_code ignored;
  if (!dir_.empty()) std::filesystem::remove_all(dir_, ignored);
}
