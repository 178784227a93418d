#include "FakeServer.h"

#include <array>
#include <chrono>
#include <stdexcept>

#include <asio.hpp>

using asio::ip::tcp;
using asio::ip::udp;

struct FakeServer::Impl {
  explicit Impl(FakeServer& s) : self(s), game(io), info(io), udpSocket(io), foreign(io), client(io) {}

  FakeServer& self;
  asio::io_context io;
  tcp::acceptor game, info;
  udp::socket udpSocket, foreign;
  tcp::socket client;
  std::array<char, 65536> in{};
  std::array<char, 65536> udpIn{};
  udp::endpoint udpFrom;
  std::vector<std::shared_ptr<tcp::socket>> infoSockets;
  std::vector<std::shared_ptr<std::string>> writes;

  void Open() {
    const auto lo = asio::ip::make_address_v4("127.0.0.1");
    // The UDP port sits one below the game port: retry until both are free.
    for (int attempt = 0; attempt < 50; ++attempt) {
      std::error_code ec;
      game.open(tcp::v4());
      game.set_option(tcp::acceptor::reuse_address(true));
      game.bind(tcp::endpoint(lo, 0), ec);
      const uint16_t p = ec ? 0 : game.local_endpoint().port();
      if (p > 2) {
        udpSocket.open(udp::v4());
        udpSocket.bind(udp::endpoint(lo, uint16_t(p - 1)), ec);
        if (!ec) break;
        udpSocket.close();
      }
      game.close();
    }
    if (!game.is_open()) throw std::runtime_error("no port pair for the fake server");
    game.listen();
    info.open(tcp::v4());
    info.bind(tcp::endpoint(lo, 0));
    info.listen();
    foreign.open(udp::v4());
    foreign.bind(udp::endpoint(asio::ip::make_address_v4("127.0.0.2"), 0));
    AcceptGame();
    AcceptInfo();
    ReceiveUdp();
  }

  void AcceptGame() {
    game.async_accept([this](const std::error_code& ec, tcp::socket s) {
      if (ec) return;
      std::error_code ignored;
      client.close(ignored);
      client = std::move(s);
      ++self.clientsAccepted;
      self.clientGone = false;
      ReadGame();
      AcceptGame();
    });
  }

  void ReadGame() {
    client.async_read_some(asio::buffer(in), [this](const std::error_code& ec, size_t n) {
      if (ec) {
        self.clientGone = true;
        std::error_code ignored;
        client.close(ignored);
        return;
      }
      self.received.append(in.data(), n);
      if (self.closeOnLeave && self.received.find("\xCE\x04\x00\x02\x00", 0, 5) != std::string::npos) {
        std::error_code ignored;
        client.close(ignored);
        return;
      }
      ReadGame();
    });
  }

  void AcceptInfo() {
    info.async_accept([this](const std::error_code& ec, tcp::socket s) {
      if (ec) return;
      ++self.infoConnections;
      auto sock = std::make_shared<tcp::socket>(std::move(s));
      infoSockets.push_back(sock);
      if (self.infoMode == InfoMode::CloseAtOnce) {
        std::error_code ignored;
        sock->close(ignored);
      } else if (self.infoMode == InfoMode::Reply) {
        auto text = std::make_shared<std::string>(self.infoReply);
        asio::async_write(*sock, asio::buffer(*text), [sock, text](const std::error_code&, size_t) {});
      }
      AcceptInfo();
    });
  }

  void ReceiveUdp() {
    udpSocket.async_receive_from(asio::buffer(udpIn), udpFrom, [this](const std::error_code& ec, size_t n) {
      if (ec == asio::error::operation_aborted) return;
      if (!ec) {
        self.datagrams.emplace_back(udpIn.data(), n);
        self.clientUdpPort = udpFrom.port();
      }
      ReceiveUdp();
    });
  }
};

FakeServer::FakeServer() : impl_(std::make_unique<Impl>(*this)) { impl_->Open(); }

FakeServer::~FakeServer() {
  std::error_code ignored;
  impl_->client.close(ignored);
}

uint16_t FakeServer::GamePort() const { return impl_->game.local_endpoint().port(); }
uint16_t FakeServer::InfoPort() const { return impl_->info.local_endpoint().port(); }

void FakeServer::Step() {
  asio::io_context& io = impl_->io;
  if (io.stopped()) io.restart();
  io.run_one_for(std::chrono::milliseconds(1));
  if (io.stopped()) io.restart();
  io.poll();
}

void FakeServer::Poll() {
  asio::io_context& io = impl_->io;
  if (io.stopped()) io.restart();
  io.poll();
}

bool FakeServer::HasClient() const { return impl_->client.is_open(); }

void FakeServer::Send(const std::string& bytes) {
  if (!impl_->client.is_open()) return;
  std::error_code ec;
  asio::write(impl_->client, asio::buffer(bytes), ec);
}

void FakeServer::CloseClient() {
  std::error_code ignored;
  impl_->client.close(ignored);
}

void FakeServer::SendDatagram(const std::string& bytes, uint16_t toPort) {
  std::error_code ec;
  impl_->udpSocket.send_to(asio::buffer(bytes), udp::endpoint(asio::ip::make_address_v4("127.0.0.1"), toPort), 0,
                           ec);
}

void FakeServer::SendForeignDatagram(const std::string& bytes, uint16_t toPort) {
  std::error_code ec;
  impl_->foreign.send_to(asio::buffer(bytes), udp::endpoint(asio::ip::make_address_v4("127.0.0.1"), toPort), 0,
                         ec);
}
