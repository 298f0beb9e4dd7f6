window.lateFileRan = true;
