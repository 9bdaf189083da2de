// Hands the data-only facades to the comparison kinds: opening a table pair
// gives a table facade, opening a folder or a comparison root a folder
// facade, and the kinds' data comparison of a table facade is its main one.
#pragma once

class COstrelDataFcdKinds {
 public:
  static void Register();
  // The kinds build nothing again (for tests and the end of the program).
  static void Unregister();
};
