# The tests that take longest, with their seconds on two cores, so that ctest starts them first
# and no long test starts last. ctest's own record of a build folder's runs replaces these once
# it has one; a name that no longer exists is passed over.
foreach(test_seconds
    "GameScreensOnOpenGL.PlayAndTallyDrawWherePlaced;285"
    "GameScreensOnOpenGL.SplashMenuAndOptionsDrawWherePlaced;193"
    "GameScreensOnOpenGL.PauseAndGameOverDrawWherePlaced;175"
    "GameMediaFiles.SecondRunWritesTheSameBytes;66"
    "Game.AttractWaveTimerGoesFromFifteenPastSixtyBackToFifteen;31"
    "MultiplayerProcessTest.SlowAStoppedPeerIsDroppedAfterThePingTimeOutWithAReport;25"
    "SpriteCollisionCrossCheck.AgreesWithShapelyOnTwoThousandRandomPairs;20"
    "Videos.H264ClipsOfAnySizePlayWithoutWritingPastTheirFrames;19"
    "TreeOracle.SpheresFindWhatBruteForceFinds;10"
    "TreeOracle.RaysFindWhatBruteForceFinds;9"
    "Sweep/Generated3DVulkan.EveryLightingCaseBuilds/Shard0;10"
    "Sweep/Generated3DVulkan.EveryLightingCaseBuilds/Shard2;9"
    "FullRun.FromBootToTheHighScoreAndASecondLowerGame;10"
    "FrameRates/StarSpeed.FallsThreeHundredthsASecond/0;9"
    "FrameRates/StarSpeed.FallsThreeHundredthsASecond/1;9")
  list(GET test_seconds 0 test)
  list(GET test_seconds 1 seconds)
  set_tests_properties("${test}" PROPERTIES COST ${seconds})
endforeach()
