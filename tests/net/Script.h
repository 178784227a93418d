#pragma once
// The fake server's match script: every kind the server sends once or more,
// in an order a match could have, written by hand with the codec's writers.
// The local player is id 5; Bob (7) and Cat (9) join first.
#include <string>
#include <vector>

// The stream frames, from the joins to the end of the match; nothing in it
// ends the session.
std::vector<std::string> MatchStreamFrames();
// Datagrams about Bob.
std::vector<std::string> MatchDatagrams();
// All stream frames glued.
std::string MatchStream();
