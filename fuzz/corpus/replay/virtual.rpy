karnea6-replay 1
seed 18446744073709551615
clock virtual
0 check ffffffffffffffff
16 check 0
20 end 1
