// Resource ids of the check-state pictures of the tree and the list.
#pragma once

#define IDB_FILESEL_TREE_CHECKS 4101  // six 16 x 16 pictures: blank, states 1 to 4, blank
#define IDB_FILESEL_LIST_CHECKS 4102  // four 16 x 16 pictures: states 1 to 4
