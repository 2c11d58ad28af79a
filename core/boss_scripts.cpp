// boss_scripts.cpp -- placeholder until its module lands
