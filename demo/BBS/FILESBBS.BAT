@echo off
rem FILES.BBS of every area that has a file-base number, for the BBS
rafile list 1 >C:\FILES\UTILS\FILES.BBS
rafile list 2 >C:\FILES\GAMES\FILES.BBS
rafile list 3 >C:\FILES\DOSUTIL\FILES.BBS
