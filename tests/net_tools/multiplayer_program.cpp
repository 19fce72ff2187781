// A small engine program for the multiplayer tests: it runs one network, driven by commands on
// its standard input, one a line, and answers each with one line on its standard output.
//   host NAME CLIENT PORT | joinname NAME CLIENT | joinaddr IP PORT CLIENT
//   joined (waits up to 30 s for a client ID) | clients | num | active | disconnected ID
//   setf NAME VALUE MODE | seti NAME VALUE MODE | getf ID NAME | geti ID NAME
//   send TO TEXT | messages COUNT (waits up to 30 s for them) | kick ID | delete ID | close
#include <chrono>
#include <iostream>
#include <sstream>
#include <string>
#include <thread>

#include "zyr.h"

namespace {

std::string Take(char* text) {
  std::string result = text;
  zyr::DeleteString(text);
  return result;
}

}  // namespace

int main() {
  zyr::SetErrorMode(1);
  uint32_t network = 0;
  std::string line;
  while (std::getline(std::cin, line)) {
    std::istringstream in(line);
    std::string command, a, b, c;
    in >> command;
    std::ostringstream out;
    if (command == "host") {
      in >> a >> b >> c;
      network = zyr::HostNetwork(a.c_str(), b.c_str(), std::stoi(c));
      zyr::SetNetworkLatency(network, 1);
      out << network;
    } else if (command == "joinname" || command == "joinaddr") {
      if (command == "joinname") {
        in >> a >> b;
        network = zyr::JoinNetwork(a.c_str(), b.c_str());
      } else {
        in >> a >> b >> c;
        network = zyr::JoinNetwork(a.c_str(), uint32_t(std::stoul(b)), c.c_str());
      }
      zyr::SetNetworkLatency(network, 1);
      out << network;
    } else if (command == "joined") {
      for (int i = 0; i < 3000 && !zyr::GetNetworkMyClientID(network); ++i)
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
      out << zyr::GetNetworkMyClientID(network);
    } else if (command == "clients") {
      for (uint32_t id = zyr::GetNetworkFirstClient(network); id; id = zyr::GetNetworkNextClient(network))
        out << id << ":" << Take(zyr::GetNetworkClientName(network, id)) << " ";
    } else if (command == "num") {
      out << zyr::GetNetworkNumClients(network);
    } else if (command == "active") {
      out << zyr::IsNetworkActive(network);
    } else if (command == "disconnected") {
      in >> a;
      out << zyr::GetNetworkClientDisconnected(network, uint32_t(std::stoul(a)));
    } else if (command == "setf" || command == "seti") {
      in >> a >> b >> c;
      if (command == "setf") zyr::SetNetworkLocalFloat(network, a.c_str(), std::stof(b), std::stoi(c));
      else zyr::SetNetworkLocalInteger(network, a.c_str(), std::stoi(b), std::stoi(c));
      out << "ok";
    } else if (command == "getf") {
      in >> a >> b;
      out << zyr::GetNetworkClientFloat(network, uint32_t(std::stoul(a)), b.c_str());
    } else if (command == "geti") {
      in >> a >> b;
      out << zyr::GetNetworkClientInteger(network, uint32_t(std::stoul(a)), b.c_str());
    } else if (command == "send") {
      in >> a >> b;
      const uint32_t message = zyr::CreateNetworkMessage();
      zyr::AddNetworkMessageString(message, b.c_str());
      zyr::SendNetworkMessage(network, uint32_t(std::stoul(a)), message);
      out << "ok";
    } else if (command == "messages") {
      in >> a;
      int wanted = std::stoi(a), got = 0;
      for (int i = 0; i < 3000 && got < wanted; ++i) {
        while (const uint32_t message = zyr::GetNetworkMessage(network)) {
          out << zyr::GetNetworkMessageFromClient(message) << ":" << Take(zyr::GetNetworkMessageString(message)) << " ";
          zyr::DeleteNetworkMessage(message);
          ++got;
        }
        if (got < wanted) std::this_thread::sleep_for(std::chrono::milliseconds(10));
      }
    } else if (command == "kick" || command == "delete") {
      in >> a;
      if (command == "kick") zyr::KickNetworkClient(network, uint32_t(std::stoul(a)));
      else zyr::DeleteNetworkClient(network, uint32_t(std::stoul(a)));
      out << "ok";
    } else if (command == "close") {
      zyr::CloseNetwork(network);
      network = 0;
      out << "ok";
    }
    std::cout << out.str() << std::endl;
  }
  if (network) zyr::CloseNetwork(network);
  return 0;
}
