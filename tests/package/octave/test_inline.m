% Runs the %!test and %!error blocks of each help file (Octave's `test`)
% against the module built beside it, and those of noise_fractal_sum and
% noise_tile, the package's functions, which the build puts beside the
% modules. Exits with
% status 1 when one of them is missing or a block fails, 0 when all pass.
failed = false;
for name = {'cellnoise', 'gradnoise', 'simplex', 'noise_fractal_sum', 'noise_tile'}
  name = name{1};
  if exist(name) ~= 3 && exist(name) ~= 2
    fprintf(2, 'test_inline FAILED: %s is not on the path\n', name);
    failed = true;
    continue;
  end
  [passed, total] = test(name, 'quiet', stdout);
  printf('test_inline: %s: %d of %d blocks passed\n', name, passed, total);
  if total == 0 || passed ~= total
    failed = true;
  end
end
exit(failed);
