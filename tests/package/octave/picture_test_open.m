% [root, work] = picture_test_open(folder)
% The opening of the picture tests (test_examples.m, test_gallery.m): the
% project's root, its FOLDER on the path (the scripts that write the
% pictures), and an empty work folder for them, which picture_test_close
% removes.
function [root, work] = picture_test_open(folder)
  root = fileparts(fileparts(fileparts(fileparts(mfilename('fullpath')))));
  addpath(fullfile(root, folder));
  work = tempname();
  mkdir(work);
  confirm_recursive_rmdir(false);
end
