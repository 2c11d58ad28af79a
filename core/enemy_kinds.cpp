// enemy_kinds.cpp -- placeholder until its module lands
