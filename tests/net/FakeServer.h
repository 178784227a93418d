#pragma once
// A game server on 127.0.0.1 for the tests: the game port P (TCP), the UDP
// port P - 1 and an info port, all ephemeral. The test steps it; it never
// runs by itself and holds one game client at a time.
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

class FakeServer {
 public:
  enum class InfoMode { Reply, Silent, CloseAtOnce };

  FakeServer();
  ~FakeServer();
  FakeServer(const FakeServer&) = delete;
  FakeServer& operator=(const FakeServer&) = delete;

  uint16_t GamePort() const;
  uint16_t InfoPort() const;
  // Runs what is ready, waiting a moment when nothing is.
  void Step();
  // Runs only what is ready, never waiting.
  void Poll();

  // The info port's answer to each connection.
  InfoMode infoMode = InfoMode::Reply;
  std::string infoReply = "1.7.6~DM_Net~3~16~2";
  int32_t infoConnections = 0;

  // The game connection.
  bool HasClient() const;
  void Send(const std::string& bytes);
  void CloseClient();
  std::string received;       // the client's stream bytes
  bool closeOnLeave = true;   // close once the client says it leaves
  int32_t clientsAccepted = 0;
  bool clientGone = false;    // the client closed its side

  // Datagrams from the client, and to it.
  std::vector<std::string> datagrams;
  uint16_t clientUdpPort = 0;  // from the last datagram
  void SendDatagram(const std::string& bytes, uint16_t toPort);
  // The same from 127.0.0.2, an address that is not the server's.
  void SendForeignDatagram(const std::string& bytes, uint16_t toPort);

  struct Impl;

 private:
  std::unique_ptr<Impl> impl_;
};
