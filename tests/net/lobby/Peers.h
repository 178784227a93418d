#pragma once
// Scripted peers on 127.0.0.1 for the lobby tests: a TCP server the test
// steps (info servers, the administrator service, a small IRC server), a raw
// IRC client, an HTTP server on its own thread (the lobby GET blocks), and a
// real ngircd started in a temporary folder.
#include <sys/types.h>

#include <atomic>
#include <cstdint>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

// Accepts any number of connections; nothing runs unless Step is called.
class Peer {
 public:
  Peer();
  ~Peer();
  Peer(const Peer&) = delete;
  Peer& operator=(const Peer&) = delete;

  uint16_t Port() const;
  void Step();
  size_t Count() const;                 // connections accepted so far
  const std::string& Received(size_t i) const;
  bool Gone(size_t i) const;             // the other side closed
  void Send(size_t i, const std::string& bytes);
  void Close(size_t i);
  // Sent to each connection as it is accepted, when not empty.
  std::string greeting;

  struct Impl;

 private:
  std::unique_ptr<Impl> impl_;
};

// A user of the IRC server, line by line; answers PING by itself.
class RawIrc {
 public:
  RawIrc(uint16_t port, const std::string& nick);
  ~RawIrc();
  void Send(const std::string& line);  // CR LF added
  void Step();
  // The index of the first line from `from` on that holds every part; -1.
  int Find(const std::vector<std::string>& parts, size_t from = 0) const;
  std::vector<std::string> lines;

  struct Impl;

 private:
  std::unique_ptr<Impl> impl_;
};

// Answers every GET with the status and body set now; remembers the targets.
class HttpServer {
 public:
  HttpServer();
  ~HttpServer();
  uint16_t Port() const { return port_; }
  void Set(int status, const std::string& body);
  std::vector<std::string> Targets();

 private:
  void Run();
  int listener_ = -1;
  uint16_t port_ = 0;
  std::atomic<bool> stop_{false};
  std::mutex m_;
  int status_ = 200;
  std::string body_;
  std::vector<std::string> targets_;
  std::thread thread_;
};

// ngircd in the foreground with a configuration of its own on a free port.
class Ngircd {
 public:
  Ngircd();
  ~Ngircd();
  bool Running() const { return pid_ > 0; }
  uint16_t Port() const { return port_; }
  const std::string& Why() const { return why_; }  // when not running

 private:
  bool StartOnce();
  void Stop();
  std::string dir_, why_;
  uint16_t port_ = 0;
  pid_t pid_ = -1;
};

// A port on 127.0.0.1 where nothing listens.
uint16_t ClosedPort();
