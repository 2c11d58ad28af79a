// staff_roll.cpp -- placeholder until its module lands
