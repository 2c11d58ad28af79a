// blast_effects.cpp -- placeholder until its module lands
