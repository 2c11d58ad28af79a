// schedule.cpp -- placeholder until its module lands
