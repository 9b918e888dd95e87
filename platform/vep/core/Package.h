// A loaded skin file: its root element and the UI texts it holds by number.
#pragma once

#include "Element.h"

#include <map>

namespace vepcore {

class Package : public Object {
 public:
  explicit Package(Element* root);  // takes the reference
  ~Package() override;

  Element* root;
  std::map<int, Element*> strings;  // String elements of the tree, lent
  void IndexStrings(Element* from);
};

Package* AsPackage(VepObj handle);

}  // namespace vepcore
