// Hands the data-only facades to the comparison kinds: opening a table pair
// gives a table facade, opening a folder or a comparison root a folder
// facade, and the kinds' data comparison of a table facade is its main one.
#pragma once

#include "tlymmn/scheduler/ostrelappschedhost.h"

class COstrelCmpTree;

class COstrelDataFcdKinds {
 public:
  // Every facade's comparison tree takes as its items the table pairs the
  // workspace tree holds at any depth below its node.
  static void Register();
  // What such a tree is given once made: where its items and their stored
  // comparisons come from (for a tree of a kind of its own made instead).
  static void SetUpTree(COstrelCmpTree& tree);
  // The kinds build nothing again (for tests and the end of the program).
  static void Unregister();
  // The detail objects of scheduled runs: the facade the node's detail kind
  // opens, or none when it opens none.
  static COstrelAppSchedHost::DetailFactory MakeSchedDetail();
};
