#include "tlymcom/vocab/vocabmsg.h"

// Built on first use: the record holds strings and refers to a message type
// of another library, so it is not made while libraries load.
const tagMsgInfo& MSG_W200() {
  static const tagMsgInfo info(
      MSGTYPE::WARNING,
      "You may get incorrect comparison results for character comparison key columns if the columns character "
      "set/collation sequence are not the same when data is sorted at the server. See application help for more "
      "information about using inline comparison property",
      "Inline Comparison Character Key Column", 0, nullptr);
  return info;
}
