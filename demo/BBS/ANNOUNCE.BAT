@echo off
rem A flag for the BBS and the mail tosser: new files have arrived
echo dromlex placed new files >C:\BBS\NEWFILES.FLG
