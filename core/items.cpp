// items.cpp -- placeholder until its module lands
