% status = picture_test_close(name, work, err)
% The end of a picture test: says that test NAME failed with ERR (empty
% when it passed), removes its WORK folder, and gives the exit status: 1
% after a failure, 0 when every check passed.
function status = picture_test_close(name, work, err)
  status = 0;
  if ~isempty(err)
    fprintf(2, '%s FAILED: %s\n', name, err.message);
    status = 1;
  end
  if exist(work, 'dir')
    rmdir(work, 's');
  end
end
