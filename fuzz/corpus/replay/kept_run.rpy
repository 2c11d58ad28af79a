# karnea6 replay: one run from start-up to the end; "TICK EVENT" lines in order
karnea6-replay 1
game-version 1.2
date 2024-05-01 12:34:56
cat 4
score 1234567
stage 3
max-combo 88
frames 4000
practice no
run-start 17
seed 7
clock recorded
my name "a \"cat\"\r\n"
my hp 3
my lv 2
0 check 428a14ac0cd39923
0 clock 46000.123456789012
0 clock 46000.123457512367
5 key down 13
5 key up 13
16 check 0000000000000001
17 mouse move 120 -4
17 mouse down 120 -4
18 mouse up 121 3
20 answer yes
21 answer ok
32 check 00000000000000ff
40 close
40 end a7d31a66e0afcbc1
