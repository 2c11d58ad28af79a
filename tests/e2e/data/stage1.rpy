# karnea6 replay: one run from start-up to the end; "TICK EVENT" lines in order
karnea6-replay 1
seed 7
clock virtual
my name ""
my score_rate 0
my friction 0
my best_stage 0
my play_count 0
my best_combo 0
my miss_count 0
my shot_count 0
my exp 0
my kept_8 0
my energy_max 0
my hp 0
my energy 0
my power 0
my kept_4 0
my kept_5 0
my kept_3 0
my kept_6 0
my kept_7 0
my kept_2 0
my kept_1 0
my best_lv_bonus 0
my barrier 0
my combo_grace 0
my speed_max 0
my shot_speed 0
my lv_rate 0
my lv 0
my km 0
my invuln 0
my kept_9 0
my kept_10 0
my kept_11 0
my hi_score 0
my score 0
my stage 0
my x 0
my y 0
my vx 0
my vy 0
my awake_cat0 0
my awake_cat2 0
my awake_cat1 0
0 check 428a14ac0cd39923
5 key down 13
5 key up 13
8 key down 13
8 key up 13
10 key down 90
10 key down 37
16 check 1375188c6baa15df
22 key up 37
22 key down 39
32 check e49544933636fd05
46 key up 39
46 key down 37
48 check 0bb05fddc90c31f9
58 key up 37
58 key down 37
64 check 294765fa6503d6a4
70 key up 37
70 key down 39
80 check a420e0c68ae7f2dd
94 key up 39
94 key down 37
96 check 1337598dce06318a
106 key up 37
106 key down 37
112 check e8389bf8bcfc6212
118 key up 37
118 key down 39
128 check 5102415128f966c0
142 key up 39
142 key down 37
144 check 9eafb3d52835071b
154 key up 37
154 key down 37
160 check 83c7ff7790be83a0
166 key up 37
166 key down 39
176 check 8575c1422f662a38
190 key up 39
190 key down 37
192 check a6a2a5a8c3b44e9e
202 key up 37
202 key down 37
208 check 90545dd85c3b9935
214 key up 37
214 key down 39
224 check 7251c75da3520a13
238 key up 39
238 key down 37
240 check 1250df78e477f422
250 key up 37
250 key down 37
256 check cd503e62b134e8ed
262 key up 37
262 key down 39
272 check 0d589deb11cb475d
286 key up 39
286 key down 37
288 check 193947aa34210697
298 key up 37
298 key down 37
304 check b0867da9924f559e
310 key up 37
310 key down 39
320 check 329720554a779a1b
334 key up 39
334 key down 37
336 check bc08bac8e3708493
346 key up 37
346 key down 37
352 check 5ae021523e9825b5
358 key up 37
358 key down 39
368 check 35513be9425891df
382 key up 39
382 key down 37
384 check 7d95329310b8ce84
394 key up 37
394 key down 37
400 check a03828d39bf9f2e8
406 key up 37
406 key down 39
416 check c17a36e3659a5bba
430 key up 39
430 key down 37
432 check 3fee8b5a67e1fb43
442 key up 37
442 key down 37
448 check 41c176833746b3fd
454 key up 37
454 key down 39
464 check 7feb5187de3192c3
478 key up 39
478 key down 37
480 check 89f2377b6874c44a
490 key up 37
490 key down 37
496 check 995b9e000c3bb105
502 key up 37
502 key down 39
512 check 7cc4ddb8879fcd2e
526 key up 39
526 key down 37
528 check dd2634b856edeacc
538 key up 37
538 key down 37
544 check 3ffcfd23aeb12194
550 key up 37
550 key down 39
560 check bb7449a56b4e5b00
574 key up 39
574 key down 37
576 check 04e73e402907c37f
586 key up 37
586 key down 37
592 check 1567307e6da490c2
598 key up 37
598 key down 39
608 check f46bfd953155dc86
622 key up 39
622 key down 37
624 check 53ae4b2d424ce5b1
634 key up 37
634 key down 37
640 check b162a216b919ae70
646 key up 37
646 key down 39
656 check 1fa4130172b3e4ad
670 key up 39
670 key down 37
672 check b8dec494a04f2222
682 key up 37
682 key down 37
688 check 9d448f39de2a4215
694 key up 37
694 key down 39
704 check d4c46b09110407d3
718 key up 39
718 key down 37
720 check 9a97b5cfd3fe2ca0
730 key up 37
730 key down 37
736 check 594168ef89676fc3
742 key up 37
742 key down 39
752 check dc170be703749022
766 key up 39
766 key down 37
768 check d42d3d725800ae7b
778 key up 37
778 key down 37
784 check 3196bc995d534b8c
790 key up 37
790 key down 39
800 check 1a33eb05affb4901
814 key up 39
814 key down 37
816 check d1a14e2eba4898a8
826 key up 37
826 key down 37
832 check 1b772d26a1e2e41e
838 key up 37
838 key down 39
848 check 48e20b778b7cc1e2
862 key up 39
862 key down 37
864 check 8b765687b51231eb
874 key up 37
874 key down 37
880 check 5a25f5334f9c078c
886 key up 37
886 key down 39
896 check a916324a8c282f02
910 key up 39
910 key down 37
912 check f31787c5ef90edba
922 key up 37
922 key down 37
928 check c8f5e11c8184db4b
934 key up 37
934 key down 39
944 check 285f6a806dd55307
958 key up 39
958 key down 37
960 check 5f03f556b08884d0
970 key up 37
970 key down 37
976 check e17b2a444a653db0
982 key up 37
982 key down 39
992 check 7400f1c13c9250f1
1006 key up 39
1006 key down 37
1008 check 52f7abdb4b3edc21
1018 key up 37
1018 key down 37
1024 check 570daa574e868a3c
1030 key up 37
1030 key down 39
1040 check e0a533c0da177391
1054 key up 39
1054 key down 37
1056 check fdfae23c6155f7c3
1066 key up 37
1066 key down 37
1072 check 9697a0a74a97e764
1078 key up 37
1078 key down 39
1088 check 02b4d1760977fb8d
1102 key up 39
1102 key down 37
1104 check 9700e7c3df7489e0
1114 key up 37
1114 key down 37
1120 check e5e0a49c80c47fa8
1126 key up 37
1126 key down 39
1136 check d363457bc1a6c210
1150 key up 39
1150 key down 37
1152 check f665457a382e1892
1162 key up 37
1162 key down 37
1168 check 979307c6b26860e0
1174 key up 37
1174 key down 39
1184 check fcff83710c9b0979
1198 key up 39
1198 key down 37
1200 check 9bdea2d6e13461a4
1210 key up 37
1210 key down 37
1216 check 3a2e359055d660dd
1222 key up 37
1222 key down 39
1232 check e110693c01ff6f0f
1246 key up 39
1246 key down 37
1248 check 90f59dbd7048062d
1258 key up 37
1258 key down 37
1264 check f03757010116030c
1270 key up 37
1270 key down 39
1280 check b8328e64c46c3ea0
1294 key up 39
1294 key down 37
1296 check 95dabe6e73acc005
1306 key up 37
1306 key down 37
1312 check 286a00c29b376623
1318 key up 37
1318 key down 39
1328 check e15856d9e948eedb
1342 key up 39
1342 key down 37
1344 check 0252722c36105e73
1354 key up 37
1354 key down 37
1360 check 4956bd3e12ad9c37
1366 key up 37
1366 key down 39
1376 check 9cde84f5b22307bb
1390 key up 39
1390 key down 37
1392 check 439f5a1cba33407f
1402 key up 37
1402 key down 37
1408 check 287584ef9a7abdb9
1414 key up 37
1414 key down 39
1424 check fa851c7e30edb807
1438 key up 39
1438 key down 37
1440 check 101f90d9f17c9f69
1450 key up 37
1450 key down 37
1456 check 0a7973859c6c385f
1462 key up 37
1462 key down 39
1472 check a596ef96b1807e2f
1486 key up 39
1486 key down 37
1488 check b3282ca92cce8701
1498 key up 37
1498 key down 37
1504 check e71a456e40567265
1510 key up 37
1510 key down 39
1520 check e7ab6f159e954f65
1534 key up 39
1534 key down 37
1536 check 040495ff02328595
1546 key up 37
1546 key down 37
1552 check 37b688253947f9bd
1558 key up 37
1558 key down 39
1568 check e840f3cf725bcf5e
1582 key up 39
1582 key down 37
1584 check 17108d14fa0ecc3d
1594 key up 37
1594 key down 37
1600 check 5099ed93e3f8f052
1606 key up 37
1606 key down 39
1616 check f20e186251f19b39
1630 key up 39
1630 key down 37
1632 check 862c6723f4d312df
1642 key up 37
1642 key down 37
1648 check ee64f9458f125fab
1654 key up 37
1654 key down 39
1664 check 3edb9abd621c91c1
1678 key up 39
1678 key down 37
1680 check f16468c87d0c8428
1690 key up 37
1690 key down 37
1696 check 57d5edae3cff946b
1702 key up 37
1702 key down 39
1712 check f87fa40b57699f98
1726 key up 39
1726 key down 37
1728 check fcd73614d41f392e
1738 key up 37
1738 key down 37
1744 check fd2a60f3612dc3c1
1750 key up 37
1750 key down 39
1760 check 8ea7073b8bd302c0
1774 key up 39
1774 key down 37
1776 check 945a447c8d9cb11e
1786 key up 37
1786 key down 37
1792 check 82bd12b0c89db667
1798 key up 37
1798 key down 39
1808 check 40299a100b2a6f17
1822 key up 39
1822 key down 37
1824 check effdd80990281486
1834 key up 37
1834 key down 37
1840 check eb2d3a299eb1edb9
1846 key up 37
1846 key down 39
1856 check 98d44bd7a2ea754c
1870 key up 39
1870 key down 37
1872 check b305c32b9672fc3c
1882 key up 37
1882 key down 37
1888 check 47c88d18b319bf83
1894 key up 37
1894 key down 39
1904 check 72b4e48321585cbc
1918 key up 39
1918 key down 37
1920 check 21d42bee35b1c14e
1930 key up 37
1930 key up 90
1935 key down 88
1935 key up 88
1936 check c9b47e4ca4f7ebac
1945 close
1945 end a7d31a66e0afcbc1
