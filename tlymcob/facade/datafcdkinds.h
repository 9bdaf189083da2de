// Hands the data-only facades to the comparison kinds: opening a table pair
// gives a table facade, opening a folder or a comparison root a folder
// facade, and the kinds' data comparison of a table facade is its main one.
#pragma once

#include "tlymmn/scheduler/ostrelappschedhost.h"

class COstrelDataFcdKinds {
 public:
  // Every facade's comparison tree takes as its items the table pairs the
  // workspace tree holds at any depth below its node.
  static void Register();
  // The kinds build nothing again (for tests and the end of the program).
  static void Unregister();
  // The detail objects of scheduled runs: the facade the node's detail kind
  // opens, or none when it opens none.
  static COstrelAppSchedHost::DetailFactory MakeSchedDetail();
};
