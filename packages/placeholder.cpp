// Packages are added folder by folder.
