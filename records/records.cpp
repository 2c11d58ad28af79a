// records.cpp -- the records file my.dat, the name file and the record sheet.
#include "records/records.hpp"
